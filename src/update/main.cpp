// The firmware upgrade program: one window that uploads a card's main code over a serial line.

#include "platform/linktiming.h"
#include "platform/serialport.h"
#include "update/tform1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TForm1 form(SerialPort::instance(), LinkTiming::instance(), QCoreApplication::applicationDirPath());
    form.show();
    return app.exec();
}
