#!/usr/bin/python3
"""Checks the program's lunar calendar against independent sources, day by day.

Usage: lunar_oracle.py LUNAR_DUMP_EXECUTABLE
Lunar dates are compared with liblunar-date (gir1.2-lunardate-3.0), solar terms with
python3-ephem: the moment the Sun's apparent geocentric longitude reaches a multiple of 15
degrees, as a date in UTC+8. A term within 10 minutes of midnight may fall on either day.
Run with Debian's /usr/bin/python3, which has these modules (scripts/test.sh installs them).
"""
import datetime
import subprocess
import sys

try:
    import ephem
    import gi
    gi.require_version("LunarDate", "3.0")
    from gi.repository import LunarDate
except (ImportError, ValueError) as error:
    print(f"lunar oracle: missing module ({error}); scripts/test.sh installs python3-gi, "
          "gir1.2-lunardate-3.0 and python3-ephem")
    sys.exit(1)


def sun_longitude(when):
    sun = ephem.Sun(when)
    equatorial = ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=when)
    return float(ephem.Ecliptic(equatorial, epoch=when).lon) * 180.0 / ephem.pi


def term_local(year, number):
    """Local (UTC+8) datetime of solar term number 1..24 of a Gregorian year."""
    target = (285 + 15 * (number - 1)) % 360
    month = (number + 1) // 2
    guess = ephem.Date(datetime.datetime(year, month, 6 if number % 2 else 21))
    low, high = guess - 6, guess + 6

    def offset(when):
        return (sun_longitude(when) - target + 180.0) % 360.0 - 180.0

    for _ in range(50):
        mid = (low + high) / 2
        if offset(mid) < 0:
            low = mid
        else:
            high = mid
    return ephem.Date((low + high) / 2 + 8 * ephem.hour).datetime()


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.split("\n")
    rows = [line.split() for line in out if line]
    failures = 0
    program_terms = {}
    lunar = LunarDate.Date.new()
    for day, year, month, mday, leap, term in rows:
        y, m, d = (int(v) for v in day.split("-"))
        lunar.set_solar_date(y, m, d, 12)
        expected = (int(lunar.strftime("%(nian)")), lunar.strftime("%(yue)"), int(lunar.strftime("%(ri)")))
        exp_month = int(expected[1].lstrip("*"))
        exp_leap = expected[1].startswith("*")
        got = (int(year), int(month), int(mday), leap == "1")
        if got != (expected[0], exp_month, expected[2], exp_leap):
            failures += 1
            if failures <= 20:
                print(f"{day}: program {got}, liblunar-date {expected}")
        if int(term):
            program_terms[(y, int(term))] = datetime.date(y, m, d)
    near_midnight = 0
    for year in range(1901, 2051):
        for number in range(1, 25):
            moment = term_local(year, number)
            got = program_terms.get((year, number))
            allowed = {moment.date()}
            minutes = moment.hour * 60 + moment.minute + moment.second / 60
            if minutes < 10:
                allowed.add(moment.date() - datetime.timedelta(days=1))
                near_midnight += 1
            elif minutes > 24 * 60 - 10:
                allowed.add(moment.date() + datetime.timedelta(days=1))
                near_midnight += 1
            if got not in allowed:
                failures += 1
                if failures <= 40:
                    print(f"term {number} of {year}: program {got}, ephem {moment}")
    print(f"{len(rows)} days and 3600 terms checked ({near_midnight} terms near midnight); {failures} differ")
    print(f"{len(rows) + 3600 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
