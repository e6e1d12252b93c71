#include "app/tmainform.h"

using namespace Qt::Literals::StringLiterals;

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"MainForm"_s);
    setWindowTitle(u"QUORVALINE 3.0"_s);
}
