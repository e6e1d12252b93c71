#include "platform/handlerguard.h"

#include "platform/errors.h"
#include "platform/prompts.h"

#include <QApplication>

bool guarded(QWidget *parent, const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const UserError &e) {
        // The standard error box: the application's title as caption, the exception's text.
        Prompts::error(parent, e.message(), QApplication::applicationName());
    }
    return false;
}
