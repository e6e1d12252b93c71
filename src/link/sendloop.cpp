/*
 * Sends a request up to the given number of times and reports why it stopped; transmit must be
 * set, while the other steps may be left empty.
 */
#include "link/sendloop.h"

#include "platform/linktiming.h"

namespace SendLoop {

End run(int transmissions, const Steps &steps, const LinkTiming &timing)
{
    for (int i = 0; i < transmissions; ++i) {
        if (i > 0) {
            if (steps.betweenTries)
                steps.betweenTries();
            // Asked before the stop check, so a reply that already settles the request still
            // counts.
            if (steps.settled && steps.settled())
                return End::Settled;
            if (timing.stopped())
                return End::Stopped;
            if (steps.beforeResend)
                steps.beforeResend();
        }
        if (!steps.transmit())
            return End::SendFailed;
        if (steps.wait && steps.wait())
            return End::Settled;
        if (i == 0 && i + 1 < transmissions && steps.afterFirstWait)
            steps.afterFirstWait();
    }
    return End::Exhausted;
}

} // namespace SendLoop
