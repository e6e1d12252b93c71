#pragma once
// A project written by hand, the way a user's file from another machine can look: several
// screens, every area type, a type 3 area, a missing area section, mixed-case keys, CRLF lines
// and dates in another Windows locale's form.

#include "platform/gbk.h"

#include <QByteArray>
#include <QString>

inline QByteArray handWrittenProject()
{
    using namespace Qt::Literals::StringLiterals;
    const QString text = uR"([scrnum]
scrnum=3
[Scr1]
name=门口大屏
ScrWidth=128
ScrHeigth=32
actnum=2
[Scr1j1]
name=欢迎
Dnum=4
FixDate1=2009/2/3
FixTime1=8:30
FixDate2=2010/12/31
FixTime2=23:59
[Scr1j1t1]
name=图文1
type=2
left=0
top=0
with=64
heigth=16
Nnum=4
[Scr1j1t1n1]
type=2
[Scr1j1t1n2]
type=3
[Scr1j1t1n3]
type=2
[Scr1j1t1n4]
type=4
[Scr1j1t2]
name=字幕1
type=5
left=64
top=0
with=64
heigth=16
[Scr1j1t3]
name=老图文
type=3
left=0
top=16
with=32
heigth=16
[Scr1j1t4]
NAME=时间1
Type=6
left=32
top=16
with=96
heigth=16
[Scr1j2]
Name=钟表
dnum=8
[Scr1j2t1]
name=表盘1
type=7
[Scr1j2t2]
name=计时1
type=8
[Scr1j2t3]
name=温度1
type=9
[Scr1j2t4]
name=湿度1
type=10
[Scr1j2t5]
name=动画1
type=11
[Scr1j2t6]
name=噪声1
type=12
[Scr1j2t7]
name=农历1
type=13
[Scr2]
actnum=1
[Scr2j1]
name=空节目
[Scr3]
name=侧屏
ScrWidth=0x40
ScrHeigth=abc
actnum=1
[Scr3j1]
name=节目1
Dnum=2
[Scr3j1t1]
name=左
type=2
left=0
top=0
with=32
heigth=16
[Scr3j1t2]
name=右
type=6
left=32
top=8
with=32
heigth=24
)"_s;
    QString crlf = text;
    crlf.replace(u"\n"_s, u"\r\n"_s);
    return Gbk::encode(crlf);
}
