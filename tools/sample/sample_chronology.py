"""The chronology of the bundled sample: its eras, rulers and events, and
the tables make_sample.py writes from them."""

import os
import re

from sample_tables import Num, write_table
from sample_writings import WRITINGS


# --- Chronology ----------------------------------------------------------------

# Eras: (first year, name).
ERAS = [(1222, "貞応"), (1224, "元仁"), (1225, "嘉禄"), (1227, "安貞"), (1229, "寛喜"), (1232, "貞永"),
        (1233, "天福"), (1234, "文暦"), (1235, "嘉禎"), (1238, "暦仁"), (1239, "延応"), (1240, "仁治"),
        (1243, "寛元"), (1247, "宝治"), (1249, "建長"), (1256, "康元"), (1257, "正嘉"), (1259, "正元"),
        (1260, "文応"), (1261, "弘長"), (1264, "文永"), (1275, "建治"), (1278, "弘安")]

# Rulers in office during a year: (from year, to year, name).
EMPERORS = [(1222, 1232, "後堀河"), (1232, 1242, "四条"), (1242, 1246, "後嵯峨"), (1246, 1259, "後深草"),
            (1259, 1274, "亀山"), (1274, 1287, "後宇多")]
CLOISTERS = [(1222, 1223, "後高倉院"), (1232, 1234, "後堀河院"), (1246, 1272, "後嵯峨院"), (1274, 1287, "亀山院")]

# The regents, the shoguns and the shogunal regents by the first day of each
# term, as the record of the period dates it: (year, month and day as the
# chronology writes them, holder). A term runs until the first day of the
# next one; the first term of a list is the one in office when the sample's
# years begin (the years before 1226 had no shogun). A regent stands with
# his title as 摂関 holds it: "摂政:" while the emperor is a child, "関白:"
# once he is of age; a title that changes begins a term of its own. "" marks
# the weeks without a regent after 近衛基平 died in office. The day of
# 鷹司兼平's change to 関白 is not given, only its month.
REGENTS = [
    (1221, "7月8日", "摂政:近衛家実"), (1223, "12月14日", "関白:近衛家実"),
    (1228, "12月24日", "関白:九条道家"),
    (1231, "7月5日", "関白:九条教実"), (1232, "10月4日", "摂政:九条教実"),
    (1235, "3月28日", "摂政:九条道家"),
    (1237, "3月10日", "摂政:近衛兼経"), (1242, "正月20日", "関白:近衛兼経"),
    (1242, "3月25日", "関白:二条良実"),
    (1246, "正月28日", "関白:一条実経"), (1246, "正月29日", "摂政:一条実経"),
    (1247, "正月19日", "摂政:近衛兼経"),
    (1252, "10月3日", "摂政:鷹司兼平"), (1254, "12月2日", "関白:鷹司兼平"),
    (1261, "4月29日", "関白:二条良実"),
    (1265, "閏4月18日", "関白:一条実経"),
    (1267, "12月9日", "関白:近衛基平"), (1268, "11月19日", ""),
    (1268, "12月10日", "関白:鷹司基忠"),
    (1273, "5月5日", "関白:九条忠家"),
    (1274, "正月26日", "摂政:一条家経"),
    (1275, "10月21日", "摂政:鷹司兼平"), (1278, "12月", "関白:鷹司兼平"),
]
SHOGUNS = [(1226, "正月27日", "藤原頼経"), (1244, "4月28日", "藤原頼嗣"), (1252, "4月1日", "宗尊親王"),
           (1266, "7月24日", "惟康親王")]
REGENTS_OF_SHOGUN = [(1205, "閏7月20日", "北条義時"), (1224, "6月28日", "北条泰時"), (1242, "6月15日", "北条経時"),
                     (1246, "3月23日", "北条時頼"), (1256, "11月22日", "北条長時"), (1264, "8月11日", "北条政村"),
                     (1268, "3月5日", "北条時宗")]

STEMS = "甲乙丙丁戊己庚辛壬癸"
BRANCHES = "子丑寅卯辰巳午未申酉戌亥"
NUMERALS = ["", "元", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二", "十三", "十四",
            "十五", "十六", "十七"]


def era_of(year):
    name, first = None, None
    for start, era in ERAS:
        if start <= year:
            name, first = era, start
    return name, year - first + 1


def era_text(year):
    """The chronology's era and year: "文永1年" (digits, so that the year can
    be told apart)."""
    name, n = era_of(year)
    return "%s%d年" % (name, n)


def dating_text(year):
    """The era and year as the writings date them: "文永元年"."""
    name, n = era_of(year)
    return name + NUMERALS[n] + "年"


def in_office(table, year):
    names = [name for start, end, name in table if start <= year <= end]
    return names


def ruler_note(names):
    """Lines of the rulers in office that year, joined by "@" (the new one last)."""
    return "@".join(name for name in names if name)


def regent_short(note):
    return note.replace("摂政:", "摂)").replace("関白:", "関)")


# The kind of a row (分類) is the display item that shows it: 0 national
# history, 1 Buddhism at large (temples, rites), 2 the objects of worship the
# founder inscribed or that were copied, 3 the founder's letters and
# writings, 4 his followers, 5 the main events of his own life.
KIND_NATIONAL, KIND_BUDDHISM, KIND_WORSHIP, KIND_WRITINGS, KIND_FOLLOWERS, KIND_LIFE = range(6)

# (year, month-day, kind, event, link): link is ("writing", key, related text)
# or ("document", number) or ("worship", base number of the object of
# worship) or None.
DEATH = "聖人、入滅すと伝う。"
EVENTS = [
    (1222, "2月16日", KIND_LIFE, "聖人、生まると伝う。", None),
    (1224, "6月", KIND_NATIONAL, "北条泰時、執権となる。", None),
    (1226, "正月27日", KIND_NATIONAL, "藤原頼経、将軍となる。", None),
    (1233, "5月", KIND_LIFE, "聖人、寺に入り修学を始むと伝う。", None),
    (1237, "", KIND_LIFE, "聖人、出家す。", None),
    (1242, "", KIND_LIFE, "聖人、諸国に遊学す。", None),
    (1246, "3月", KIND_NATIONAL, "北条時頼、執権となる。", None),
    (1247, "6月", KIND_NATIONAL, "宝治合戦。", None),
    (1252, "4月", KIND_NATIONAL, "宗尊親王、将軍として鎌倉に下る。", None),
    (1253, "4月28日", KIND_LIFE, "聖人、初めて法門を説く。", None),
    (1253, "4月", KIND_WORSHIP, "聖人、初めて本尊を書き顕すと伝う。", ("worship", 1)),
    (1256, "11月", KIND_NATIONAL, "北条長時、執権となる。", None),
    (1257, "8月23日", KIND_NATIONAL, "鎌倉に大地震あり。", None),
    (1259, "", KIND_NATIONAL, "諸国に飢饉・疫病広がる。", None),
    (1260, "", KIND_LIFE, "聖人、鎌倉にて法門を説く。", None),
    (1262, "", KIND_FOLLOWERS, "門下の僧、下総にて法門を弘む。", None),
    (1264, "8月10日", KIND_BUDDHISM, "某下文、出さる。", ("document", 1)),
    (1264, "11月", KIND_WRITINGS, "『題目功徳抄』を記す。", ("writing", "daimoku", "")),
    (1264, "12月8日", KIND_WRITINGS, "『山居消息』を富木殿に送る。", ("writing", "sankyo", "番号1-101")),
    (1265, "正月15日", KIND_WRITINGS, "『雪中御返事』を尼に送る。", ("writing", "secchu", "番号1-103")),
    (1266, "4月", KIND_WRITINGS, "『兄弟同心書』を兄弟に送る。", ("writing", "kyodai", "")),
    (1266, "5月", KIND_BUDDHISM, "某書状、寺の修造につき記さる。", ("document", 1712)),
    (1266, "7月", KIND_NATIONAL, "惟康親王、将軍となる。", None),
    (1268, "正月", KIND_NATIONAL, "蒙古の国書、到来す。", None),
    (1268, "2月", KIND_BUDDHISM, "諸寺に異国降伏の祈祷を命ぜらる。", None),
    (1268, "3月", KIND_NATIONAL, "北条時宗、執権となる。", None),
    (1271, "", KIND_WORSHIP, "聖人、本尊を図顕して某に授与す。", ("worship", 2)),
    (1271, "9月", KIND_WRITINGS, "『法門問答記』を記すと伝う。", ("writing", "mondo", "番号2-201")),
    (1274, "10月", KIND_NATIONAL, "蒙古の軍、対馬・壱岐・筑前に来る（文永の役）。", None),
    (1275, "", KIND_NATIONAL, "建治と改元す。", None),
    (1278, "", KIND_NATIONAL, "弘安と改元す。", None),
    (1281, "3月15日", KIND_BUDDHISM, "某尼、畠を寺に寄進す。", ("document", 3)),
    (1281, "閏7月", KIND_NATIONAL, "蒙古の軍、再び来る（弘安の役）。", None),
    (1282, "10月", KIND_LIFE, DEATH, None),
    # After the founder's death, in the year of it.
    (1282, "10月", KIND_FOLLOWERS, "門下、聖人の遺骨を山中に納む。", None),
]

# Serials (年表No): the chronology the sample is cut from numbers the rows
# of the founder's lifetime 175 to 1606 ("聖人御在世のみ" keeps those), and
# shows the age of a row past serial 1590 as the years after his death. The
# dated rows of his life count from 175, the row after his death is 1591,
# and the rows of unknown date follow the lifetime, from 1607.
FIRST_LIFETIME_SERIAL = 175
FIRST_POSTHUMOUS_SERIAL = 1591
FIRST_UNDATED_SERIAL = 1607


def event_serials():
    """The serial of each row of EVENTS."""
    death = [event for _, _, _, event, _ in EVENTS].index(DEATH)
    return [FIRST_LIFETIME_SERIAL + n if n <= death else FIRST_POSTHUMOUS_SERIAL + n - death - 1
            for n in range(len(EVENTS))]


# Rows of unknown date ("★"), after the dated ones: one for each row that
# the chronology's correction list names by its base number (年基礎No), so
# that a build of the sample finds every row the list looks up. The export
# carries them with the slips the list mends; UNDATED_EVENTS gives the rows
# whose mending shows (a link, a note, a word), the others take the texts
# below: those the list makes of kind 2 an object of worship's (exported
# as of the national history, kind 0, the slip the list mends), the rest a
# deed of some kind.

CORRECTION_LISTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                                "corrections", "data")


def read_correction_list(name):
    """The rows of one of the built-in correction lists, as dicts by column."""
    with open(os.path.join(CORRECTION_LISTS, name), encoding="utf-8") as f:
        lines = f.read().splitlines()
    header = lines[0].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in lines[1:] if line]


# base number: (kind, event, link); link as in EVENTS, with the writing's
# key, or ("record", related text) for a row that only names a record.
UNDATED_EVENTS = {
    511: (KIND_LIFE, "諸宗の僧と法門を論断す。", None),                    # 論断 -> 論談
    571: (KIND_WRITINGS, "門下の僧に書を与ふと伝う。", None),              # C -> 1
    644: (KIND_WRITINGS, "『一貫文御返事』に追申を添ふ。", None),          # linked to 14611
    1224: (KIND_WRITINGS, "弟子の一人に法門の書を授く。", None),            # note 番号1-343
    1238: (KIND_WRITINGS, "経の注を書写すと伝う。", None),                  # note No.27462
    1812: (KIND_BUDDHISM, "寺領、安堵せらる。", None),                      # document 1146
    2843: (KIND_NATIONAL, "沙弥、本尊書写の仰せを承る旨の請文を出す。", None),  # document 1394, kind 2
    4945: (KIND_WRITINGS, "『法門断簡』を記す。", None),                    # linked to 10182
    7181: (KIND_WRITINGS, "『春初御消息』を記す。", None),                  # linked to 42273, 新加-36
}

WORSHIP_RECEIVERS = ["某", "某尼", "某入道", "某郷の住人", "某寺の別当", "某殿", "某の後家", "某寺の僧",
                     "某の子息", "某の代官"]
WORSHIP_DEEDS = ["に本尊を書き顕して授与す", "に授与の本尊を書写す", "の持仏堂に本尊を掛く",
                 "に小本尊を授与す", "の請ひにより本尊を書写す"]
PLACES = ["鎌倉", "山中", "下総", "駿河", "安房", "相模", "甲斐", "伊豆", "武蔵", "佐渡", "京", "上野"]
DEEDS = [(KIND_LIFE, "にて法門を説く"), (KIND_WRITINGS, "の信徒に書状を遣はす"), (KIND_LIFE, "にて経を講ず"),
         (KIND_FOLLOWERS, "の門下、法華堂を営む"), (KIND_BUDDHISM, "の寺に堂を建つと伝う"),
         (KIND_BUDDHISM, "の寺にて法会を修す"), (KIND_NATIONAL, "に大風吹く"), (KIND_NATIONAL, "に飢饉あり"),
         (KIND_NATIONAL, "に疫病流行す"), (KIND_NATIONAL, "に大火あり"), (KIND_FOLLOWERS, "の門下、題目の講を結ぶ"),
         (KIND_LIFE, "にて問答を行ふ")]


def undated_events():
    """(base number, kind, event) of every undated row, in the order of
    their base numbers."""
    rows = read_correction_list("chronology_fixes.tsv")
    keys = sorted({int(r["key"]) for r in rows})
    worship = {int(r["key"]) for r in rows
               if r["status"] == "ok" and r["field"] == "15" and r["op"] == "set" and r["new"] == "2"}
    events = []
    plain = 0
    for n, key in enumerate(keys):
        if key in UNDATED_EVENTS:
            kind, event, _ = UNDATED_EVENTS[key]
        elif key in worship:
            # Exported as of the national history: the list makes it an
            # object of worship's.
            kind = KIND_NATIONAL
            event = "%s%s。" % (WORSHIP_RECEIVERS[n % 10], WORSHIP_DEEDS[(n // 10 + n * 3) % 5])
        else:
            kind, deed = DEEDS[plain % len(DEEDS)]
            event = PLACES[(plain // len(DEEDS) + plain) % len(PLACES)] + deed + "。"
            plain += 1
        events.append((key, kind, event))
    return events


# A ruler's accession within the year of a change: the relations row's
# accession field (摂関就任, 将軍就任, 執権就任) and each chronology row's 月日2
# hold month and day in one form, which sorts as text in the order of the
# dates, so that the build gives the rows of that year before the accession
# the ruler of the year before. The accession is the first day of the last
# term that begins in the year, as the list gives it; where an event of the
# chronology tells of the accession ("X、将軍となる", month without day), its
# month and day, so that the event's own row shows X. A row with no day
# stands at the start of its month, one with no month at the start of its
# year; a year with no change leaves the accession empty, and the year's
# holder stands on every row of it.
OFFICES = {"摂関": (REGENTS, "摂関就任"), "将軍": (SHOGUNS, "将軍就任"), "執権": (REGENTS_OF_SHOGUN, "執権就任")}


def month_day_key(monthday):
    """Month and day as 月日2 holds them: "07" for 7月, "01.27" for 正月27日,
    "07閏" for 閏7月 (after 7月 and before 8月), "" for no month."""
    if not monthday:
        return ""
    m = re.match(r"^(閏)?(正|\d+)月(?:(\d+)日)?$", monthday)
    if not m:
        raise ValueError("a month and day the chronology cannot order: %r" % monthday)
    key = "%02d" % (1 if m.group(2) == "正" else int(m.group(2)))
    if m.group(1):
        key += "閏"
    if m.group(3):
        key += ".%02d" % int(m.group(3))
    return key


def terms_of(office):
    """(year, month and day key, holder) of each term of an office's list,
    in the order of their first days; stops when the list is out of that
    order or names a regent without his title."""
    listed = OFFICES[office][0]
    terms = [(year, month_day_key(monthday), holder) for year, monthday, holder in listed]
    for n in range(1, len(terms)):
        if terms[n][:2] <= terms[n - 1][:2]:
            raise SystemExit("%s: the term from %d %s does not begin after the one from %d %s"
                             % (office, listed[n][0], listed[n][1], listed[n - 1][0], listed[n - 1][1]))
    if office == "摂関":
        for year, _, holder in terms:
            if holder and not holder.startswith(("摂政:", "関白:")):
                raise SystemExit("摂関: %d: %s without the title 摂政 or 関白" % (year, holder))
    return terms


def within(start, key):
    """Whether a day of the year (a key with its day) falls within the span
    that a row's key names: the day, its month (no day) or its year (no
    month)."""
    if key == "":
        return True
    if "." in key:
        return start == key
    return start.split(".")[0] == key


def holders_during(office, year, key=""):
    """The holders of an office at some time of a row's span (the day, the
    month or the year that key names, see within()), in the order of their
    terms: the one in office as the span begins, then each that took office
    within it."""
    terms = terms_of(office)
    first = [holder for y, k, holder in terms if (y, k) <= (year, key)]
    holders = [first[-1] if first else ""]
    holders += [holder for y, k, holder in terms if y == year and within(k, key) and (y, k) > (year, key)]
    return holders


def told_accessions():
    """{(year, office): month and day key} of the accessions that the events
    tell of; stops when an event names a holder whose term does not begin in
    that month by the list."""
    result = {}
    for year, monthday, _, event, _ in EVENTS:
        m = re.match(r"^(.+)、(将軍|執権)(?:と|として)", event)
        if not m:
            continue
        key = month_day_key(monthday)
        begins = [k for y, k, holder in terms_of(m.group(2)) if holder == m.group(1) and y == year]
        if not begins or not within(begins[0], key):
            raise SystemExit("%d %s: %s does not take the office of %s then by the list"
                             % (year, monthday, m.group(1), m.group(2)))
        result[(year, m.group(2))] = key
    return result


def accession(office, year, told):
    """The accession field of the year's relations row: the first day of the
    last term that begins in the year, or the month and day of the event
    that tells of it; "" when the office did not change hands."""
    if (year, office) in told:
        return told[(year, office)]
    begins = [k for y, k, _ in terms_of(office) if y == year]
    return begins[-1] if begins else ""


def check_rows_rulers(nek):
    """Stops when the build would give a dated row of the chronology a
    regent, shogun or shogunal regent (and a regent's title) that was not in
    office at the row's date by the list: a relations row holds one
    accession a year, so that a row between two changes of one year would
    show the wrong one."""
    years = [int(row["西暦"].text) for row in nek]
    for year, monthday, _, event, _ in EVENTS:
        key = month_day_key(monthday)
        j = years.index(year)
        for office, (_, column) in OFFICES.items():
            shown = nek[j][office]
            if nek[j][column] and key < nek[j][column]:
                shown = nek[j - 1][office] if j > 0 else ""
            if shown not in holders_during(office, year, key):
                raise SystemExit("%d %s %s: the chronology would show %s as %s, the list %s"
                                 % (year, monthday, event, shown or "none", office,
                                    "、".join(h or "none" for h in holders_during(office, year, key))))


def build_chronology(out, first_units):
    nek_columns = ["ダミー", "西暦", "年号", "前年号", "年数", "干支", "改元", "天皇", "前天皇", "院政", "前院政",
                   "摂関", "前摂関", "摂関就任", "将軍", "前将軍", "将軍就任", "執権", "前執権", "執権就任",
                   "聖寿・聖滅", "歴代", "備考"]
    told = told_accessions()
    nek = []
    for year in range(1222, 1283):
        era, n = era_of(year)
        previous_era, _ = era_of(year - 1) if year > 1222 else ("承久", 0)
        cycle = (year - 4) % 60

        def now_and_before(names):
            """The holder at the year's end, and the one as it began when the
            office changed hands that year."""
            return (names[-1] if names else ""), (names[0] if len(names) > 1 else "")

        emperor, emperor_before = now_and_before(in_office(EMPERORS, year))
        cloister, cloister_before = now_and_before(in_office(CLOISTERS, year))
        regent, regent_before = now_and_before(holders_during("摂関", year))
        shogun, shogun_before = now_and_before(holders_during("将軍", year))
        kenkyo, kenkyo_before = now_and_before(holders_during("執権", year))
        nek.append({
            "西暦": Num(year), "年号": era, "前年号": previous_era if previous_era != era else "",
            "年数": Num(n), "干支": STEMS[cycle % 10] + BRANCHES[cycle % 12],
            "改元": "改元" if n == 1 else "", "天皇": emperor, "前天皇": emperor_before,
            "院政": cloister, "前院政": cloister_before, "摂関": regent, "前摂関": regent_before,
            "摂関就任": accession("摂関", year, told),
            "将軍": shogun, "前将軍": shogun_before, "将軍就任": accession("将軍", year, told),
            "執権": kenkyo, "前執権": kenkyo_before, "執権就任": accession("執権", year, told),
            "聖寿・聖滅": Num(year - 1221), "歴代": "", "備考": "",
        })
    check_rows_rulers(nek)
    n_nek = write_table(out, "年表関連", nek_columns, nek)

    writings = {w["key"]: w for w in WRITINGS}
    nen_columns = ["ダミー", "年基礎No", "年表No", "年号", "月日", "年月日", "系年", "年月日自動", "str", "西暦",
                   "事項", "分類", "事類", "C", "改元", "関連ﾃﾞｰﾀ", "ｼｽﾃﾑNo.", "番号", "ｼｽﾃﾑ番号", "史料番号",
                   "尊基礎No", "本尊No", "月日2"]
    nen = []
    serials = event_serials()
    for n, (year, monthday, kind, event, link) in enumerate(EVENTS, 1):
        # The ruler notes stand in the fields of 年月日自動, str, 事類, 改元
        # and 番号 (9, 12, 16, 18, 21); ｼｽﾃﾑ番号 (22) flags a tradition. The
        # cache build derives both again from the relations and the events.
        row = {
            "年基礎No": Num(n), "年表No": Num(serials[n - 1]), "年号": era_text(year), "月日": monthday,
            "月日2": month_day_key(monthday),
            "年月日": "%d年%s" % (year, monthday), "系年": dating_text(year),
            "年月日自動": ruler_note(in_office(EMPERORS, year)), "str": ruler_note(in_office(CLOISTERS, year)),
            "西暦": Num(year), "事項": event, "分類": Num(kind),
            "事類": regent_short(ruler_note(holders_during("摂関", year))),
            "改元": ruler_note(holders_during("将軍", year)), "番号": ruler_note(holders_during("執権", year)),
            "ｼｽﾃﾑ番号": Num(1 if "と伝う" in event else 0),
        }
        if link and link[0] == "writing":
            w = writings[link[1]]
            row["ｼｽﾃﾑNo."] = Num(first_units[link[1]])
            row["関連ﾃﾞｰﾀ"] = link[2] or w["title"]
            row["C"] = Num(w["category"])
        elif link and link[0] == "document":
            # The cache build notes the document ("史料1") in 関連ﾃﾞｰﾀ.
            row["史料番号"] = Num(link[1])
        elif link and link[0] == "worship":
            # The cache build notes the object of worship ("本尊1") in 関連ﾃﾞｰﾀ.
            row["尊基礎No"] = Num(link[1])
        nen.append(row)
    for serial, (key, kind, event) in enumerate(undated_events(), FIRST_UNDATED_SERIAL):
        nen.append({"年基礎No": Num(key), "年表No": Num(serial), "年号": "年未詳", "年月日": "★",
                    "事項": event, "分類": Num(kind), "ｼｽﾃﾑ番号": Num(0)})
    n_nen = write_table(out, "年表", nen_columns, nen)

    hon_columns = ["未使用", "尊基礎No", "本尊No", "出典", "書顕", "形態", "系年", "年号", "西暦", "月日",
                   "授与者", "讃文", "所蔵", "寸法", "紙数", "通称", "備考"]
    hon = [
        {"尊基礎No": Num(1), "本尊No": Num(1), "出典": "寺伝", "書顕": "紙本墨書", "形態": "掛幅",
         "系年": "建長五年", "年号": "建長", "西暦": Num(1253), "月日": "4月", "授与者": "",
         "讃文": "仏滅度後の讃文あり", "所蔵": "某寺", "寸法": "縦一尺五寸", "紙数": Num(1), "通称": "第一本尊",
         "備考": ""},
        {"尊基礎No": Num(2), "本尊No": Num(2), "出典": "寺伝", "書顕": "紙本墨書", "形態": "掛幅",
         "系年": "文永八年", "年号": "文永", "西暦": Num(1271), "月日": "", "授与者": "某",
         "讃文": "", "所蔵": "某寺", "寸法": "縦二尺", "紙数": Num(2), "通称": "", "備考": "授与書あり"},
    ]
    n_hon = write_table(out, "本尊資料", hon_columns, hon)
    return n_nek, n_nen, n_hon
