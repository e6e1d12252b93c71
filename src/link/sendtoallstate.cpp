#include "link/sendtoallstate.h"

SendToAllState &sendToAllState()
{
    static SendToAllState state;
    return state;
}
