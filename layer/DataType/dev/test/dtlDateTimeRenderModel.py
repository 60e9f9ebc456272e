#!/usr/bin/env python3
"""A model of datetime format rendering, written from the rules of the
format engine (keyword lookup, the compile of a model for rendering and
the output of each keyword), to check the C++ renderer against.

Input lines (tab separated): model, type id, year, month, day, hour,
minute, second, fraction, zone ("-" for none).  Output lines: the rendered
text, or "ERR <code>" when the model does not compile or a field is too
wide, followed by a tab and the model's maximum result length.
"""
import datetime
import sys

# (text, max output, category, output id) in table order
UPPER = [
    ("A.D.", 4, 1, "AD."), ("A.M.", 4, 2, "AM."), ("AD", 2, 1, "AD"), ("AM", 2, 2, "AM"), ("Am", 2, 2, "Am"),
    ("B.C.", 4, 1, "AD."), ("BC", 2, 1, "AD"), ("CC", 3, 1, "CC"), ("DAY", 9, 1, "DAY"), ("Day", 9, 1, "Day"),
    ("DDD", 3, 1, "DDD"), ("DD", 2, 1, "DD"), ("DY", 3, 1, "DY"), ("Dy", 3, 1, "Dy"), ("D", 1, 1, "D"),
    ("FF1", 1, 2, "FF1"), ("FF2", 2, 2, "FF2"), ("FF3", 3, 2, "FF3"), ("FF4", 4, 2, "FF4"), ("FF5", 5, 2, "FF5"),
    ("FF6", 6, 2, "FF6"), ("FF", 6, 2, "FF6"), ("HH24", 2, 2, "HH24"), ("HH12", 2, 2, "HH12"), ("HH", 2, 2, "HH12"),
    ("IW", 2, 1, "IW"), ("IYYY", 4, 1, "IYYY"), ("IYY", 3, 1, "IYY"), ("IY", 2, 1, "IY"), ("I", 1, 1, "I"),
    ("J", 7, 1, "J"), ("MI", 2, 2, "MI"), ("MM", 2, 1, "MM"), ("MONTH", 9, 1, "MONTH"), ("Month", 9, 1, "Month"),
    ("MON", 3, 1, "MON"), ("Mon", 3, 1, "Mon"), ("P.M.", 4, 2, "AM."), ("PM", 2, 2, "AM"), ("Pm", 2, 2, "Am"),
    ("Q", 1, 1, "Q"), ("RM", 4, 1, "RM"), ("Rm", 4, 1, "Rm"), ("RRRR", 4, 1, "YYYY"), ("RR", 2, 1, "YY"),
    ("SSSSS", 5, 2, "SSSSS"), ("SYYYY", 4, 1, "SYYYY"), ("SS", 2, 2, "SS"), ("TZH", 2, 3, "TZH"), ("TZM", 2, 3, "TZM"),
    ("WW", 2, 1, "WW"), ("W", 1, 1, "W"), ("Y,YYY", 5, 1, "Y,YYY"), ("YYYY", 4, 1, "YYYY"), ("YYY", 3, 1, "YYY"),
    ("YY", 2, 1, "YY"), ("Y", 1, 1, "Y"),
]
# lower-case rows: letters in the output keep a lower-case form, digits share the upper-case output
LOWER_OWN = {"a.d.": "ad.", "a.m.": "am.", "ad": "ad", "am": "am", "b.c.": "ad.", "bc": "ad", "day": "day",
             "dy": "dy", "month": "month", "mon": "mon", "p.m.": "am.", "pm": "am", "rm": "rm"}
LOWER_ORDER = ["a.d.", "a.m.", "ad", "am", "b.c.", "bc", "cc", "day", "ddd", "dd", "dy", "d", "ff1", "ff2", "ff3",
               "ff4", "ff5", "ff6", "ff", "hh24", "hh12", "hh", "iw", "iyyy", "iyy", "iy", "i", "j", "mi", "mm",
               "month", "mon", "p.m.", "pm", "q", "rm", "rrrr", "rr", "sssss", "syyyy", "ss", "tzh", "tzm", "ww",
               "w", "y,yyy", "yyyy", "yyy", "yy", "y"]
UPPER_BY_TEXT = {row[0].upper(): row for row in UPPER if row[0] == row[0].upper()}
TABLE = list(UPPER)
for text in LOWER_ORDER:
    twin = UPPER_BY_TEXT[text.upper()]
    TABLE.append((text, twin[1], twin[2], LOWER_OWN.get(text, twin[3])))
SECOND_LETTER_RULE = {"AM", "DAY", "DY", "MONTH", "MON", "PM", "RM"}

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]
DAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"]
ROMAN = ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"]


def is_punctuation(ch):
    return ch == " " or (33 <= ord(ch) <= 126 and not ch.isalnum() and ch not in "\"&")


def lookup(text, pos):
    first = text[pos]
    for row in TABLE:
        kw = row[0]
        if kw[0] != first:
            continue
        if text[pos:pos + len(kw)].upper() != kw.upper():
            continue
        if kw in SECOND_LETTER_RULE and text[pos + 1] != kw[1]:
            continue
        return row
    return None


def allowed(type_id, category, text):
    if category == 1:
        return type_id in (17, 19, 21)
    if category == 2:
        return not (type_id == 17 and text.upper().startswith("FF"))
    return type_id in (20, 21)


def compile_model(model, type_id):
    """Elements ("k", row) or ("l", text) and the maximum result length; raises on 12132/12133."""
    if len(model) > 80:
        raise ValueError(12132)
    elements, width, pos = [], 0, 0
    while pos < len(model):
        row = lookup(model, pos)
        if row is not None and allowed(type_id, row[2], row[0]):
            elements.append(("k", row))
            width += row[1] + (1 if row[0].upper() in ("SYYYY", "TZH") else 0)
            pos += len(row[0])
        elif model[pos] == '"':
            end = model.find('"', pos + 1)
            if end < 0:
                raise ValueError(12133)
            elements.append(("l", model[pos + 1:end]))
            width += end - pos - 1
            pos = end + 1
        elif is_punctuation(model[pos]):
            end = pos
            while end < len(model) and is_punctuation(model[end]):
                end += 1
            elements.append(("l", model[pos:end]))
            width += end - pos
            pos = end
        else:
            raise ValueError(12133)
    return elements, width


class TooWide(Exception):
    pass


def digits(value, width):
    text = str(abs(value)).rjust(width, "0")
    if len(text) > width:
        raise TooWide()
    return text


def calendar(year, month, day):
    """Julian day, weekday (0 Sunday), ISO week and ISO year of an astronomical date."""
    shift = 4800 if year < 1 else 0
    d = datetime.date(year + shift, month, day)
    iso_year, iso_week, _ = d.isocalendar()
    jd = d.toordinal() + 1721425 - (shift // 400) * 146097
    return jd, (d.weekday() + 1) % 7, iso_week, iso_year - shift


def cased(text, form):
    """The name in the case of the keyword form (all capitals, capitalised, lower case)."""
    if form == form.upper():
        return text.upper()
    if form == form.lower():
        return text.lower()
    return text[0].upper() + text[1:].lower()


def render_keyword(out, year, month, day, hour, minute, second, fraction, zone):
    era_year = year if year >= 1 else 1 - year
    jd, weekday, iso_week, iso_year = calendar(year, month, day)
    jan1 = calendar(year, 1, 1)[0]
    upper = out.upper()
    if upper == "AD.":
        return cased("B.C." if year < 1 else "A.D.", out)
    if upper == "AD":
        return cased("BC" if year < 1 else "AD", out)
    if upper == "AM.":
        return cased("A.M." if hour % 24 < 12 else "P.M.", out)
    if upper == "AM":
        return cased("AM" if hour % 24 < 12 else "PM", out)
    if upper == "CC":
        c = (era_year - 1) // 100 + 1
        return digits(c, 3 if c >= 100 else 2)
    if upper == "DAY":
        return cased(DAYS[weekday], out).ljust(9)
    if upper == "DY":
        return cased(DAYS[weekday][:3], out)
    if out == "D":
        return str(weekday + 1)
    if out == "DDD":
        return digits(jd - jan1 + 1, 3)
    if out == "DD":
        return digits(day, 2)
    if out.startswith("FF"):
        n = int(out[2])
        return digits(fraction // 10 ** (6 - n), n)
    if out == "HH24":
        return digits(hour, 2)
    if out == "HH12":
        return digits(hour % 12 or 12, 2)
    if out == "IW":
        return digits(iso_week, 2)
    if out.startswith("I"):
        positive = iso_year if iso_year >= 1 else 1 - iso_year
        n = len(out) - 1 if out != "I" else 1
        n = {"IYYY": 4, "IYY": 3, "IY": 2, "I": 1}[out]
        return digits(positive if n == 4 else positive % 10 ** n, n)
    if out == "J":
        return digits(jd, 7)
    if out == "MI":
        return digits(minute, 2)
    if out == "SS":
        return digits(second, 2)
    if out == "MM":
        return digits(month, 2)
    if upper == "MONTH":
        return cased(MONTHS[month - 1], out).ljust(9)
    if upper == "MON":
        return cased(MONTHS[month - 1][:3], out)
    if upper == "RM":
        roman = ROMAN[month - 1]
        return (roman if out == "RM" else roman.lower() if out == "rm" else roman[0] + roman[1:].lower()).ljust(4)
    if out == "Q":
        return str((month - 1) // 3 + 1)
    if out == "YYYY":
        return digits(era_year, 4)
    if out == "YY":
        return digits(era_year % 100, 2)
    if out == "YYY":
        return digits(era_year % 1000, 3)
    if out == "Y":
        return digits(era_year % 10, 1)
    if out == "Y,YYY":
        return digits(era_year // 1000, 1) + "," + digits(era_year % 1000, 3)
    if out == "SYYYY":
        return digits(year, 4) if year >= 1 else "-" + digits(1 - year, 4)
    if out == "SSSSS":
        return digits(hour * 3600 + minute * 60 + second, 5)
    if out == "TZH":
        return ("-" if zone > 0 else "+") + digits(abs(zone) // 3600, 2)
    if out == "TZM":
        return digits(abs(zone) % 3600 // 60, 2)
    if out == "WW":
        return digits((jd - jan1) // 7 + 1, 2)
    if out == "W":
        return str((day - 1) // 7 + 1)
    raise AssertionError(out)


def render(model, type_id, year, month, day, hour, minute, second, fraction, zone):
    try:
        elements, width = compile_model(model, type_id)
    except ValueError as error:
        return "ERR %d" % error.args[0], 0
    try:
        parts = []
        for kind, item in elements:
            if kind == "l":
                parts.append(item)
            else:
                parts.append(render_keyword(item[3], year, month, day, hour, minute, second, fraction, zone))
        return "".join(parts), width
    except TooWide:
        return "ERR 12078", width


def main():
    for line in sys.stdin:
        fields = line.rstrip("\n").split("\t")
        model = fields[0]
        numbers = [int(x) for x in fields[1:9]]
        zone = 0 if fields[9] == "-" else int(fields[9])
        text, width = render(model, *numbers, zone)
        print("%s\t%d" % (text, width))


if __name__ == "__main__":
    main()
