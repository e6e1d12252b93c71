#pragma once
// The busy flags of the send side that other windows look at: the data-making pass runs, the
// USB-disk export records its command file. These are what the main window's fields
// MakingSendData and UsbExporting are called.

struct SendState {
    bool MakingSendData = false; // the data-making window's pass is running
    bool UsbExporting = false;   // the USB-disk export window records requests into its file
};

// The program's one send state.
SendState &sendState();
