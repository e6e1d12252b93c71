#pragma once
// The resend loop of one request, shared by the main program's link and the quick-start
// wizard's: a request goes out up to a number of times, each send followed by a wait for the
// reply; between two sends the reply so far is judged, and the links differ only in the steps
// they give it (how they send, wait and judge).

#include <functional>

class LinkTiming;

namespace SendLoop {

struct Steps {
    // One transmission; false when it could not be sent (the loop ends, SendFailed).
    std::function<bool()> transmit;
    // The wait after a transmission; true when the reply ends the request at once.
    std::function<bool()> wait;
    // Between two transmissions: the reply so far settles the request (no further send).
    std::function<bool()> settled;
    // Runs between two transmissions before `settled` is asked (progress shown reset, say).
    std::function<void()> betweenTries;
    // Before each further transmission (the receive state cleared).
    std::function<void()> beforeResend;
    // Once, after the first wait when another transmission may follow.
    std::function<void()> afterFirstWait;
};

enum class End {
    Settled,    // the wait or the judgement between tries ended the request
    Exhausted,  // every transmission went out and waited
    SendFailed, // a transmission could not be sent
    Stopped,    // the program is quitting
};

End run(int transmissions, const Steps &steps, const LinkTiming &timing);

} // namespace SendLoop
