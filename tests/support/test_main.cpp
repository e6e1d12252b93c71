// The one test main: the offscreen platform unless another is set, a QApplication, and a prompt
// handler that fails the running test on any prompt the test did not script.
#include "scriptedprompts.h"
#include "sanitizer_hooks.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    FailingPrompts failing;
    Prompts::setInstance(&failing);
    const int result = RUN_ALL_TESTS();
    Prompts::setInstance(nullptr);
    return result;
}
