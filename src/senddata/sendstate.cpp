/*
 * Creates the shared SendState on first call and returns it by reference.
 */
#include "senddata/sendstate.h"

SendState &sendState()
{
    static SendState state;
    return state;
}
