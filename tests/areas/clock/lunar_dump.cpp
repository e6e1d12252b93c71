// Prints the lunar date and solar term of every day from 1901-01-01 to 2051-02-10, one line a
// day: "yyyy-mm-dd lunarYear lunarMonth lunarDay leap term". Read by lunar_oracle.py.

#include "areas/clock/lunarcalendar.h"

#include <QDate>
#include <cstdio>

int main()
{
    for (QDate d(1901, 1, 1); d <= QDate(2051, 2, 10); d = d.addDays(1)) {
        const qint32 n = Lunar::LunarDateDiff(d.year(), d.month(), d.day(), 1901, 1, 1);
        const Lunar::LunarDate l = Lunar::SolarToLunar(n);
        std::printf("%04d-%02d-%02d %d %d %d %d %d\n", d.year(), d.month(), d.day(), l.year, l.month, l.day,
                    l.leap ? 1 : 0, Lunar::SolarTermOfDay(d.year(), d.month(), d.day()));
    }
    return 0;
}
