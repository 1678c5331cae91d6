#!/usr/bin/python3
"""Writes the default message file, code page 932 with CR LF line ends.

    /usr/bin/python3 tools/make_messages.py [OUTFILE]
    /usr/bin/python3 tools/make_messages.py --check [FILE]

OUTFILE defaults to data/qelpin.mes; --check compares FILE (the same default)
with what this script writes, and fails when they differ. The messages are written here in
hiragana, as the ticker shows them; the file holds the half-width katakana
that the glyph strip draws as hiragana, a voiced kana being the kana and its
voicing mark in two cells. The output is deterministic, so the committed file
can be checked against a fresh run.
"""

import sys
import unicodedata
from pathlib import Path

ALL_YEAR = ("1/1", "12/31")
ALL_DAY = ("0:00", "23:59:59")

# Records of kind 7 are never shown: they tell whoever edits the file how it
# works. They cannot hold a double quote.
COMMENTS = [
    "PELORIN TICKER MESSAGES. One record a line, six fields:",
    "kind, from date, to date, from time, to time, text",
    "Dates are month/day such as 12/24. Times are h:mm or hh:mm:ss such as 9:00 or 21:30:00.",
    "Both ends of a window count. A from date after the to date runs over New Year;",
    "a from time after the to time runs over midnight.",
    "Kinds: 0 always; 1 once a day; 2 by chance, one time in two; 11 to 17 on one weekday",
    "(11 Sunday, 12 Monday ... 17 Saturday); 7 a comment like this one; 9 the end marker,",
    "after which nothing is read. Any other kind switches a message off. At most 100 messages.",
    "Empty lines between records are skipped. Save this file as Shift_JIS or as UTF-8.",
    "The ticker shows the messages in this order, each at most once a round, then the fish ^__.",
    "Texts: capitals A to Z, digits, blanks, ! . / : < = > ? [ ] and half-width katakana,",
    "which the ticker draws as hiragana. Put a text in double quotes: a comma is a sign too.",
    "Signs drawn as kanji: # day (Sunday)  $ month (Monday)  % Tuesday  & Wednesday",
    "' Thursday  ( Friday  ) Saturday  * year  + hour  , minute  - the second kanji of hours.",
    "More signs: ; a star  \\ a musical note  ^ a big fish  _ a small fish.",
    "Macros: @0 the year  @1 the date  @2 the weekday  @3 the time  @4 a snack break",
    "@5 one to five stars  @6 a random digit  @7 days to 2001/1/1",
    "@8 the time left until the to time  @9 the days left until the to date.",
    "With @9 only the text before the first / shows, and on the to date itself only the",
    "text after it. Put @4 first: when she cannot take her break the message is dropped.",
]

# kind, from date, to date, from time, to time, text
MESSAGES = [
    ("section", "greetings by the time of day"),
    (1, *ALL_YEAR, *ALL_DAY, "ぺろりんへ ようこそ!"),
    (0, *ALL_YEAR, "5:00", "10:59:59", "おはよう ございます!"),
    (0, *ALL_YEAR, "11:00", "17:59:59", "こんにちは!"),
    (0, *ALL_YEAR, "18:00", "4:59:59", "こんばんは!"),
    (1, *ALL_YEAR, "5:00", "11:59:59", "きょうも いちにち がんばろう!"),
    (1, *ALL_YEAR, "12:00", "13:59:59", "おひるごはん もう たべた?"),
    (0, *ALL_YEAR, "0:00", "0:59:59", "ひづけが かわったよ。 きょうは @1"),
    (1, *ALL_YEAR, "1:00", "3:59:59", "もう ねないと あした おきられないよ"),
    ("section", "the date, the weekday and the time"),
    (0, *ALL_YEAR, *ALL_DAY, "きょうは @0@1 @2ようび"),
    (0, *ALL_YEAR, *ALL_DAY, "いま @3 だよ"),
    ("section", "countdowns: @9 to the to date, @8 to the to time"),
    (0, "12/1", "1/1", *ALL_DAY, "おしょうがつまで あと @9/あけまして おめでとう! @0"),
    (1, "1/2", "1/15", *ALL_DAY, "ことしも よろしくね!"),
    (0, "12/10", "12/25", *ALL_DAY, "くりすますまで あと @9/めりー くりすます\\"),
    (0, "12/31", "12/31", "18:00", "23:59:59", "おおみそか だね。 らいねんも よろしく!"),
    (2, "2/7", "2/14", *ALL_DAY, "ばれんたいんまで あと @9/きょうは ばれんたいん\\"),
    (2, "7/20", "8/31", "6:00", "19:59:59", "なつやすみ だ! うみで あそぼう"),
    (2, *ALL_YEAR, "9:00", "17:00", "おしごと おわりまで あと @8"),
    (2, *ALL_YEAR, "11:00", "12:00", "おひるまで あと @8"),
    (2, *ALL_YEAR, "22:00", "5:00", "よあけまで あと @8"),
    ("section", "the afternoon snack: @4 sends her on her break at three"),
    (2, *ALL_YEAR, "14:00", "15:00", "おやつまで あと @8"),
    (1, *ALL_YEAR, "15:00", "15:59:59", "@4さんじの おやつ だよ!"),
    ("section", "one for each weekday"),
    (11, *ALL_YEAR, *ALL_DAY, "@2ようびは のんびり つりびより"),
    (12, *ALL_YEAR, *ALL_DAY, "@2ようび。 こんしゅうも よろしく!"),
    (13, *ALL_YEAR, *ALL_DAY, "@2ようびは ひのように あつく!"),
    (14, *ALL_YEAR, *ALL_DAY, "@2ようび。 しゅうの まんなか だね"),
    (15, *ALL_YEAR, *ALL_DAY, "@2ようび。 あと すこしで しゅうまつ"),
    (16, *ALL_YEAR, *ALL_DAY, "きょうは はな@2! ^__"),
    (17, *ALL_YEAR, *ALL_DAY, "@2ようびは おおものが つれるかも?"),
    ("section", "fillers by chance"),
    (2, *ALL_YEAR, *ALL_DAY, "きょうの つりうん @5"),
    (2, *ALL_YEAR, *ALL_DAY, "らっきー なんばーは @6!"),
    (2, *ALL_YEAR, "6:00", "18:59:59", "さかなが @6ひき みえるよ"),
    (2, *ALL_YEAR, *ALL_DAY, "\\ らら @5 るる \\"),
    (2, *ALL_YEAR, *ALL_DAY, "^_ ^__ ^_ さかなの ぱれーど"),
    (2, *ALL_YEAR, *ALL_DAY, "21せいきまで @7 ... すぎちゃった!"),
    (2, *ALL_YEAR, *ALL_DAY, "くりっくで さおを あわせてね"),
    (2, *ALL_YEAR, *ALL_DAY, "つりばこを だぶるくりっく すると きろくが みられるよ"),
    ("section", "kind 8 is no rule: this message stays switched off"),
    (8, *ALL_YEAR, *ALL_DAY, "この めっせーじは でないよ"),
]

END_MARKER = "The end marker: nothing after this record is read."


def half_width_katakana():
    """Full-width katakana and marks to their half-width forms."""
    table = {}
    for code in range(0xFF61, 0xFFA0):
        table[unicodedata.normalize("NFKC", chr(code))] = chr(code)
    return table


HALF_WIDTH = half_width_katakana()
VOICING = {"\u3099": "\uff9e", "\u309a": "\uff9f"}


def to_file_text(shown):
    """The message as the file holds it: hiragana become half-width katakana."""
    out = []
    for ch in unicodedata.normalize("NFD", shown):
        if ch in VOICING:
            out.append(VOICING[ch])
        elif "\u3041" <= ch <= "\u3096":
            out.append(HALF_WIDTH[chr(ord(ch) + 0x60)])
        elif ch in HALF_WIDTH:
            out.append(HALF_WIDTH[ch])
        elif " " <= ch <= "_" and ch != '"':
            out.append(ch)
        else:
            raise ValueError(f"the ticker cannot draw {ch!r} in {shown!r}")
    return "".join(out)


def record(kind, from_date, to_date, from_time, to_time, text):
    if '"' in text:
        raise ValueError(f"a quoted field cannot hold a double quote: {text!r}")
    return f'{kind},{from_date},{to_date},{from_time},{to_time},"{text}"'


def lines():
    for comment in COMMENTS:
        yield record(7, "", "", "", "", comment)
    for entry in MESSAGES:
        if entry[0] == "section":
            yield record(7, "", "", "", "", "-- " + entry[1] + " --")
        else:
            *fields, shown = entry
            yield record(*fields, to_file_text(shown))
    yield record(9, *ALL_YEAR, *ALL_DAY, END_MARKER)


def main():
    root = Path(__file__).resolve().parent.parent
    args = sys.argv[1:]
    check = args[:1] == ["--check"]
    if check:
        args = args[1:]
    out = Path(args[0]) if args else root / "data" / "qelpin.mes"
    messages = sum(1 for entry in MESSAGES if entry[0] != "section")
    if not 25 <= messages <= 40:
        raise SystemExit(f"{messages} messages: keep the default file between 25 and 40")
    data = "".join(line + "\r\n" for line in lines()).encode("cp932")
    if check:
        if out.read_bytes() != data:
            raise SystemExit(f"{out} differs from what {Path(__file__).name} writes: run it again")
        return
    out.write_bytes(data)
    if out.read_bytes() != data:
        raise SystemExit(f"{out} did not read back as written")


if __name__ == "__main__":
    main()
