#!/usr/bin/env python3
"""Writes the bundled sample corpus: the twelve export files in sample/.

The content stands below as readable tables. Run from the repository's folder:

    python3 tools/sample/make_sample.py [OUT]      (OUT defaults to sample/)

then commit the files: the program reads the committed files, this script is
only how they were made. Each file is written in code page 932 when every
character has a code there, else as UTF-16LE with a byte-order mark (the
sutra text keeps characters that code page 932 lacks). Lines end with CR LF.

The dialect: a header of column names in double quotes, then one record a
line; text values in double quotes, numbers bare (page.line values keep two
decimals, "100.10", as the old exports wrote them; the reader makes them
"100.1"). Only the columns that the sample fills are written; the first one
is each table's unused column 0 with a running number, which the reader
drops.

The sample holds every dictionary entry and chronology row that the
built-in correction lists (src/corrections/data/) name, exported with the
slips those lists mend, and the writings, records and documents that the
mended entries and rows link to: a build of the sample tells the user
nothing and shows the corrections at work. The script reads the lists and
stops, naming what is missing, when a list names something the sample
lacks.

Each value holds what its column means to the program (the comments at the
tables say what that is where it is not plain): a category says what
survives of a writing's autograph, a kind of a chronology row is the display
item that shows it, a serial places the row in the founder's lifetime or
after it, and so on; what the windows show of the sample is then what a
user expects.

The writings, records, documents and chronology events are our own texts
in a classical style; the sutra lines are short passages of the Chinese
text of the Lotus Sutra and its opening and closing sutras (ancient, in the
public domain), with readings and modern renderings of our own. Historical
rulers and era names are public facts.
"""

import os
import re
import sys


from sample_tables import Num, page, write_table  # noqa: E402


# --- Editions --------------------------------------------------------------
# Each edition lists the writings in an order of its own from a first page;
# a unit takes a few lines, 17 lines a page. None: not in that edition.

def edition_pages(first_page, order, units_of, step=3):
    """Page.line of each unit of the writings in this order."""
    pages = {}
    line = 0
    for key in order:
        for u in range(len(units_of[key])):
            pages[(key, u)] = page(first_page + line // 17, line % 17 + 1)
            line += step + (u % 2)
    return pages


# --- The writings ------------------------------------------------------------
# The table of the writings stands in sample_writings.py.

from sample_writings import UNDATED, WRITINGS  # noqa: E402

# The old characters of the autograph's and the copy's own readings, and the
# common characters that 真蹟活用 and 原型活用 write for them.
COMMON_CHARACTERS = str.maketrans("經德萬寶淺佛與盡實靈淨", "経徳万宝浅仏与尽実霊浄")


def common_characters(text):
    return text.translate(COMMON_CHARACTERS)


def build_writings(out):
    units_of = {w["key"]: w["units"] for w in WRITINGS}
    bodies = [w["key"] for w in WRITINGS if w["key"] != "nenpu"]
    shintei_order = ["daimoku", "sankyo", "kyodai", "secchu", "mondo", "nenpu"] + UNDATED
    pages = {
        "定頁行": edition_pages(101, ["sankyo", "daimoku", "secchu", "kyodai", "mondo", "nenpu"] + UNDATED,
                             units_of),
        "新頁行": edition_pages(51, shintei_order, units_of),
        "縮頁行": edition_pages(10201, ["sankyo", "secchu", "daimoku", "kyodai", "mondo"], units_of),
        "全頁行": edition_pages(1, ["sankyo", "daimoku", "secchu", "kyodai", "mondo", "nenpu"] + UNDATED,
                             units_of, 4),
        "内頁行": edition_pages(512, ["sankyo", "secchu"], units_of),
        "外頁行": edition_pages(1203, ["daimoku", "kyodai"], units_of),
        "編頁行": edition_pages(301, bodies, units_of, 2),
        "修頁行": edition_pages(1401, ["mondo", "kyodai", "secchu", "daimoku", "sankyo", "nenpu"], units_of),
    }
    # 対照録 and 真蹟集成 write volume-page.line ("1-023.05", "2-145.08"),
    # both in the field of the order (対頁行, 集頁行) and in the field the
    # page boxes show (X対頁行, X集頁行); a unit that the edition does not
    # print shows "ﾅｼ" there (the box is never blank), and a record whose
    # writing the edition lacks shows it as its start (対録始位置,
    # 集成始位置). 真蹟集成 prints the autographs: the units that keep one,
    # so a writing kept in part has units with a place and units with "ﾅｼ".
    def volume_pages(volume, first, order, keeps=lambda key, u: True, step=3):
        result = {}
        line = 0
        for key in order:
            for u in range(len(units_of[key])):
                if keeps(key, u):
                    result[(key, u)] = "%d-%03d.%02d" % (volume, first + line // 17, line % 17 + 1)
                    line += step
        return result

    writings = {w["key"]: w for w in WRITINGS}

    def has_autograph(key, u):
        w = writings[key]
        return bool(w.get("autograph")) and w["autograph_units"][u] != ""

    taiwa = volume_pages(1, 23, ["sankyo", "daimoku", "secchu", "kyodai"])
    shusei = volume_pages(2, 145, ["daimoku", "mondo", "dankan"], has_autograph)

    dat_columns = ["通番", "基礎No", "ｼｽﾃﾑNo.", "ｼｽﾃﾑ番号", "番号", "接続", "書名", "C",
                   "ｼｽﾃﾑ版御書", "ｼｽﾃﾑ版御書2", "真蹟直読", "真蹟活用", "門下写本", "原型活用",
                   "ｼｽﾃﾑ備考", "現代語訳", "定番", "年月日", "系年", "文体",
                   "定頁行", "新頁行", "縮頁行", "全頁行", "内頁行", "外頁行", "編頁行", "修頁行",
                   "対頁行", "X対頁行", "集頁行", "X集頁行", "直読備考", "写本備考", "引用索引", "印"]
    mok_columns = ["通し番号", "ｼｽﾃﾑ番号", "ｼｽﾃﾑNo.", "番号", "定番", "対番", "新番", "C", "書名",
                   "語訳", "系年", "対告", "解題Merrow", "書名備考", "系年備考", "対告Merrow", "対告備考",
                   "真蹟備考", "真蹟所在", "写本備考", "其他備考", "よみ", "年月日", "年号", "月日",
                   "聖寿", "場所", "文体", "印", "対録始位置", "集成始位置"]
    dat_rows, mok_rows = [], []
    row = 0
    first_units = {}
    for k, w in ((w.get("serial", k), w) for k, w in enumerate(WRITINGS, 1)):
        teiban = w.get("teiban", k)
        # 新定 numbers its writings in its own order (the postscript is part
        # of its letter there).
        numbered = [key for key in shintei_order if key != "tsuishin"]
        shinban = 201 + numbered.index(w["key"] if w["key"] != "tsuishin" else "bodono")
        in_taiwa = any(key == w["key"] for key, _ in taiwa)
        in_shusei = any(key == w["key"] for key, _ in shusei)
        for u, (text, modern) in enumerate(w["units"]):
            row += 1
            sysno = w.get("first_sysno", 10000 + k * 100 + 1) + u
            if u == 0:
                first_units[w["key"]] = sysno
            r = {
                "基礎No": Num(row), "ｼｽﾃﾑNo.": Num(sysno), "ｼｽﾃﾑ番号": Num(k * 1000 + u + 1),
                # An appendix unit is exported without its category; the build gives it 6.
                "番号": w["number"], "書名": w["title"],
                "C": Num(0 if "付録" in w["number"] else w["category"]),
                "ｼｽﾃﾑ版御書": text, "ｼｽﾃﾑ版御書2": text if u == 0 else "",
                "現代語訳": modern, "定番": Num(teiban), "年月日": w["date"], "系年": w["dating"],
                "文体": w["style"], "印": Num(0),
            }
            if w.get("autograph") and w["autograph_units"][u]:
                r["真蹟直読"] = w["autograph_units"][u]
                r["真蹟活用"] = common_characters(w["autograph_units"][u])
                if w.get("sheets"):
                    r["直読備考"] = "真蹟第%d紙" % (u // 2 + 1)
            if w.get("copy"):
                r["門下写本"] = w["copy_units"][u]
                r["原型活用"] = common_characters(w["copy_units"][u])
                r["写本備考"] = "写本第%d丁" % (u + 1) if u else ""
            if u == 2:
                r["ｼｽﾃﾑ備考"] = "この段の読みは諸本で異なる。"
            if u in w.get("citations", {}):
                r["引用索引"] = w["citations"][u]
            for field, pages_of in pages.items():
                if (w["key"], u) in pages_of:
                    r[field] = pages_of[(w["key"], u)]
            for order_field, shown_field, places in (("対頁行", "X対頁行", taiwa), ("集頁行", "X集頁行", shusei)):
                if (w["key"], u) in places:
                    r[order_field] = r[shown_field] = places[(w["key"], u)]
                else:
                    r[shown_field] = "ﾅｼ"
            dat_rows.append(r)

        def start(places, in_edition):
            firsts = [places[(w["key"], u)] for u in range(len(w["units"])) if (w["key"], u) in places]
            return firsts[0] if in_edition else "ﾅｼ"

        mok_rows.append({
            "ｼｽﾃﾑ番号": Num(k), "ｼｽﾃﾑNo.": Num(first_units[w["key"]]), "番号": w["number"],
            "定番": Num(teiban), "対番": Num(k + 100) if in_taiwa else "",
            "新番": Num(shinban), "C": Num(w["category"]), "書名": w["title"], "語訳": w["translation"],
            "系年": w["dating"], "対告": w["addressee"], "解題Merrow": w["intro"],
            "書名備考": w["title_note"], "系年備考": w["dating_note"],
            "対告Merrow": w["addressee"].replace(".", ""), "対告備考": w["addressee_note"],
            "真蹟備考": w["autograph_note"], "真蹟所在": "某寺" if w.get("autograph") else "",
            "写本備考": w["copy_note"], "其他備考": w["other_note"], "よみ": w["reading"],
            "年月日": w["date"], "年号": w["era"], "月日": w["monthday"],
            "聖寿": Num(w["age"]) if w["age"] != "" else "", "場所": w["place"],
            "文体": w["style"], "印": Num(0),
            "対録始位置": start(taiwa, in_taiwa), "集成始位置": start(shusei, in_shusei),
        })
    # The last record row is left out of the system-order contents: a
    # placeholder that names no writing.
    mok_rows.append({"ｼｽﾃﾑ番号": Num(len(WRITINGS) + 1), "書名": "（以下余白）", "C": Num(0), "印": Num(0)})
    n_dat = write_table(out, "御書本文", dat_columns, dat_rows)
    n_mok = write_table(out, "御書資料", mok_columns, mok_rows)
    return n_dat, n_mok, first_units


# --- The dictionary ------------------------------------------------------------
# (headword, reading, category, explanation); categories: 1 御書, 2 解題,
# 3 ｼｽﾃﾑ, 4 法華, 5 史料.
#
# A number or a sutra reference in an explanation is a link. The viewer it
# opens searches the headword, so the unit, the sutra row or the document
# line it names holds the headword (the sutra's reading, 開結訓読, for a row);
# a document number (史料番号) opens its document without a search, and
# names one the sample has; "資料の解題をご覧" sends the number to the record
# of the writing, whose title holds the headword.

CATEGORY_NAMES = {0: "", 1: "御書", 2: "解題", 3: "ｼｽﾃﾑ", 4: "法華", 5: "史料", 6: "大論", 7: "止観", 8: "眼蔵"}

DICTIONARY = [
    # Row 1 carries the number of listed entries in its headword after the
    # build (the dictionary views keep it there): a placeholder, which the
    # list leaves out because its headword holds "続き".
    ("（凡例・続き）", "", 0, ""),
    ("法華経", "ほけきょう", 4, "妙法蓮華経の略。二十八品から成り、諸経の王と称される。山居消息(10103)にも見える。"),
    # A continuation: its text is joined to the entry before it.
    ("法華経(つづき)", "ほけきょう", 4, "開経の無量義経と結経の観普賢菩薩行法経とを合わせて法華三部経という。"),
    ("妙法蓮華経", "みょうほうれんげきょう", 4, "法華経の正式の題号。漢訳は八巻二十八品。"),
    ("無量義経", "むりょうぎきょう", 4, "法華経の開経とされる経。徳行品など三品から成る。"),
    ("観普賢菩薩行法経", "かんふげんぼさつぎょうほうきょう", 4, "法華経の結経とされる経。普賢菩薩を観ずる行法を説く。"),
    ("題目", "だいもく", 1, "経の題号。ここでは妙法蓮華経の五字をいう。題目功徳抄(10201)に詳しい。"),
    ("方便", "ほうべん", 4,
     "衆生を導くために設ける手だて。方便品第二の題でもある。寿量品に「方便して涅槃を現ず」（〔h21〕）とある。"),
    ("方便品", "ほうべんぼん", 4, "法華経の第二品。諸法実相と十如是を説く。"),
    ("如来寿量品", "にょらいじゅりょうほん", 4, "法華経の第十六品。仏の寿命の長遠を明かす。"),
    ("序品", "じょほん", 4, "法華経の第一品。説法の会座の様子を述べる。"),
    ("徳行品", "とくぎょうほん", 4, "無量義経の第一品。"),
    ("十如是", "じゅうにょぜ", 4, "方便品に説かれる如是相・如是性など十の範疇。"),
    ("諸法実相", "しょほうじっそう", 4,
     "あらゆる事物の真実の姿。方便品に「唯仏と仏とのみ乃し能く諸法の実相を究尽したまえり」（〔h12〕）と説く。"),
    ("一念三千", "いちねんさんぜん", 3, "一瞬の心に三千の諸法が具わるとする教え。"),
    ("末法", "まっぽう", 3, "正法・像法に続く時代。教えのみあって行も証もないとされる。"),
    ("正法", "しょうぼう", 3, "仏の滅後、教えと行と証とが具わる時代。"),
    ("像法", "ぞうぼう", 3, "正法に続き、教えと行はあるが証のない時代。"),
    ("菩薩", "ぼさつ", 3, "悟りを求め、衆生を救おうとする者。"),
    ("如来", "にょらい", 3, "仏の十号の一つ。真如より来た者の意。"),
    ("声聞", "しょうもん", 3, "仏の声を聞いて悟りを目指す弟子。"),
    ("縁覚", "えんがく", 3, "ひとりで縁起を観じて悟る者。独覚ともいう。"),
    ("二乗", "にじょう", 3, "声聞と縁覚。"),
    ("十界", "じっかい", 3, "地獄から仏までの十の境涯。"),
    ("衆生", "しゅじょう", 3, "生きとし生けるもの。"),
    ("成仏", "じょうぶつ", 3, "仏に成ること。"),
    ("涅槃", "ねはん", 3, "煩悩の火が吹き消された境地。仏の入滅をもいう。"),
    ("霊山浄土", "りょうぜんじょうど", 1, "霊鷲山を浄土とみる語。雪中御返事(10303)に見える。"),
    ("入道", "にゅうどう", 1, "在家のまま仏門に入った人。"),
    ("尼御前", "あまごぜん", 1, "尼を敬っていう語。"),
    ("恐々謹言", "きょうきょうきんげん", 1, "書状の結びの語。"),
    ("花押", "かおう", 5, "署名の代わりに書く記号。史料番号0001の下文にも見える。"),
    ("下文", "くだしぶみ", 5, "上位の者から下位の者へ下す文書の形式。史料番号0001を参照。"),
    ("書状", "しょじょう", 5, "手紙。消息ともいう。史料番号1712は寺に宛てた書状。"),
    ("寄進状", "きしんじょう", 5, "寺社に土地などを寄せる旨を記した文書。史料番号0003を参照。"),
    ("鎌倉", "かまくら", 5, "相模国の地名。幕府の所在地。"),
    ("執権", "しっけん", 5, "鎌倉幕府で将軍を補佐し政務を執った職。"),
    ("文永", "ぶんえい", 5, "年号。弘長の後、建治の前。西暦1264年から1275年まで。"),
    ("弘安", "こうあん", 5, "年号。建治の後。西暦1278年から1288年まで。"),
    ("山居消息", "さんきょしょうそく", 2, "山中から送られた礼状。資料の解題をご覧ください(10101)。"),
    ("兄弟同心書", "きょうだいどうしんしょ", 2, "兄弟に宛てた書。資料の解題をご覧ください(10401)。"),
    ("あらかじめ", "あらかじめ", 3, "前もって。"),
    ("ゆゑ", "ゆえ", 3, "理由。わけ。歴史的仮名遣いの見出し。"),
    ("イロハ", "いろは", 3, "仮名の手習いの歌。片仮名の見出し。"),
]

# Entries with numbers of their own, as the exports carry them with the
# slips that the dictionary's direct fixes mend (a reading, a headword, a
# document number, a copy left unmarked): (number, headword, reading,
# category, explanation).
NUMBERED_ENTRIES = [
    (25657, "立正安国", "りっしょうあんこくろん", 2, "書名。正しい教えを立てて国を安んずることを説く。"),
    (27954, "写本奥書", "しゃほんなかおくがき", 5, "写本の途中に書き入れられた奥書。"),
    (27958, "勧奨", "あんこくろん", 3, "勧めて励ますこと。"),
    (28442, "請文", "うけぶみ", 5, "命を受けて承る旨を記し、差し出す文書。書状の形をとるものも多い。史料番号1789に例がある。"),
    (28450, "安堵状", "あんどじょう", 5, "所領の知行を認める文書。史料番号1146は『寺領安堵状』。"),
]


def build_dictionary(out):
    columns = ["よみソート順", "辞基本No", "見出No", "見出項目", "見出よみ", "語義解説", "備考", "史料番号",
               "分類", "事類"]
    rows = []
    numbered = [(n, entry) for n, entry in enumerate(DICTIONARY, 1)]
    numbered += [(number, entry) for number, *entry in NUMBERED_ENTRIES]
    for n, (number, (head, reading, category, text)) in enumerate(numbered, 1):
        rows.append({"辞基本No": Num(number), "見出No": Num(n), "見出項目": head, "見出よみ": reading,
                     "語義解説": text, "分類": Num(category), "事類": CATEGORY_NAMES[category]})
    return write_table(out, "辞書事典", columns, rows)


# --- The sutra ---------------------------------------------------------------
# (sutra, chapter, classical Chinese, reading, modern rendering). The first
# chapter must be 徳行品第一 and the last 仏説観普賢菩薩行法経.

SUTRA = [
    ("無量義経", "徳行品第一", "如是我聞。一時佛住王舍城耆闍崛山中。",
     "是の如きを我聞きき。一時、仏、王舎城・耆闍崛山の中に住したまえり。",
     "このように私は聞いた。あるとき仏は王舎城の耆闍崛山におられた。"),
    ("無量義経", "徳行品第一", "與大比丘衆萬二千人俱。",
     "大比丘衆万二千人と倶なりき。", "一万二千人の大比丘たちと共であった。"),
    ("無量義経", "徳行品第一", "菩薩摩訶薩八萬人。",
     "菩薩摩訶薩八万人あり。", "大菩薩が八万人いた。"),
    ("妙法蓮華経", "序品第一", "如是我聞。一時佛住王舍城耆闍崛山中。",
     "是の如きを我聞きき。一時、仏、王舎城・耆闍崛山の中に住したまい、",
     "このように私は聞いた。あるとき仏は王舎城の耆闍崛山におられ、"),
    ("妙法蓮華経", "序品第一", "與大比丘衆萬二千人俱。皆是阿羅漢。",
     "大比丘衆万二千人と倶なりき。皆是れ阿羅漢なり。",
     "一万二千人の大比丘たちと共であった。みな阿羅漢であった。"),
    ("妙法蓮華経", "序品第一", "諸漏已盡。無復煩惱。",
     "諸漏已に尽くして、復煩悩無く、", "もろもろの漏れはすでに尽き、もはや煩悩はなく、"),
    ("妙法蓮華経", "序品第一", "逮得己利。盡諸有結。心得自在。",
     "己利を逮得し、諸の有結を尽くして、心自在を得たり。",
     "自らの利益を得て、迷いの束縛を尽くし、心は自在であった。"),
    ("妙法蓮華経", "方便品第二", "爾時世尊。從三昧安詳而起。告舍利弗。",
     "爾の時に世尊、三昧より安詳として起って、舎利弗に告げたまわく、",
     "そのとき世尊は三昧から静かに起ち上がり、舎利弗に告げられた。"),
    ("妙法蓮華経", "方便品第二", "諸佛智慧。甚深無量。",
     "諸仏の智慧は甚深無量なり。", "諸仏の智慧はきわめて深く量り知れない。"),
    ("妙法蓮華経", "方便品第二", "其智慧門。難解難入。",
     "其の智慧の門は難解難入なり。", "その智慧の門は理解しがたく入りがたい。"),
    ("妙法蓮華経", "方便品第二", "一切聲聞。辟支佛。所不能知。",
     "一切の声聞・辟支仏の知ること能わざる所なり。",
     "すべての声聞や辟支仏には知ることができない。"),
    ("妙法蓮華経", "方便品第二", "唯佛與佛。乃能究盡諸法實相。",
     "唯仏と仏とのみ乃し能く諸法の実相を究尽したまえり。",
     "ただ仏と仏とだけが、諸法の真実の姿を究め尽くしている。"),
    ("妙法蓮華経", "方便品第二", "所謂諸法如是相。如是性。如是體。",
     "所謂諸法の如是相・如是性・如是体・", "いわゆる諸法のこのような相、このような性、このような体、"),
    ("妙法蓮華経", "方便品第二", "如是力。如是作。如是因。如是緣。",
     "如是力・如是作・如是因・如是縁・", "このような力、このような作用、このような因、このような縁、"),
    ("妙法蓮華経", "方便品第二", "如是果。如是報。如是本末究竟等。",
     "如是果・如是報・如是本末究竟等なり。",
     "このような果、このような報い、そしてこれらが本から末まで究極において等しいことである。"),
    ("妙法蓮華経", "如来寿量品第十六", "爾時佛告諸菩薩及一切大衆。",
     "爾の時に仏、諸の菩薩及び一切の大衆に告げたまわく、",
     "そのとき仏は菩薩たちとすべての大衆に告げられた。"),
    ("妙法蓮華経", "如来寿量品第十六", "諸善男子。汝等當信解如來誠諦之語。",
     "諸の善男子、汝等当に如来の誠諦の語を信解すべし。",
     "善男子たちよ、あなたがたは如来の真実の言葉を信じ理解しなさい。"),
    ("妙法蓮華経", "如来寿量品第十六", "自我得佛來。所經諸劫數。",
     "我仏を得てより来、経たる所の諸の劫数、", "私が仏となってから経た劫の数は、"),
    ("妙法蓮華経", "如来寿量品第十六", "無量百千萬。億載阿僧祇。",
     "無量百千万億載阿僧祇なり。", "無量百千万億載阿僧祇である。"),
    ("妙法蓮華経", "如来寿量品第十六", "常說法教化。無數億衆生。令入於佛道。",
     "常に法を説いて、無数億の衆生を教化して、仏道に入らしむ。",
     "常に法を説いて数えきれない衆生を教え導き、仏道に入らせてきた。"),
    ("妙法蓮華経", "如来寿量品第十六", "爾來無量劫。爲度衆生故。方便現涅槃。",
     "爾しより来無量劫なり。衆生を度せんが為の故に、方便して涅槃を現ず。",
     "それから無量の劫が過ぎた。衆生を救うために、方便として涅槃を現す。"),
    ("妙法蓮華経", "如来寿量品第十六", "而實不滅度。常住此說法。",
     "而も実には滅度せず。常に此に住して法を説く。",
     "しかし実は滅してはいない。常にここにいて法を説いている。"),
    ("観普賢菩薩行法経", "仏説観普賢菩薩行法経", "如是我聞。一時佛在毘舍離國大林精舍。",
     "是の如きを我聞きき。一時、仏、毘舎離国の大林精舎に在して、",
     "このように私は聞いた。あるとき仏は毘舎離国の大林精舎におられ、"),
    ("観普賢菩薩行法経", "仏説観普賢菩薩行法経", "重閣講堂。告諸比丘。",
     "重閣講堂にて諸の比丘に告げたまわく、", "重閣講堂で比丘たちに告げられた。"),
]

# Outline (総科) and divisions (科文): (sutra, chapter, title, first row).
OUTLINE = [
    ("無量義経", "徳行品第一", "開経", 1),
    ("妙法蓮華経", "序品第一", "序分", 4),
    ("妙法蓮華経", "方便品第二", "正宗分", 8),
    ("妙法蓮華経", "如来寿量品第十六", "本門正宗分", 16),
    ("観普賢菩薩行法経", "仏説観普賢菩薩行法経", "結経", 23),
]
DIVISIONS = [
    ("無量義経", "徳行品第一", "通序", 1),
    ("無量義経", "徳行品第一", "衆成就", 2),
    ("妙法蓮華経", "序品第一", "如是我聞", 4),
    ("妙法蓮華経", "序品第一", "声聞衆", 5),
    ("妙法蓮華経", "序品第一", "声聞の徳", 6),
    ("妙法蓮華経", "方便品第二", "出定", 8),
    ("妙法蓮華経", "方便品第二", "歎二智", 9),
    ("妙法蓮華経", "方便品第二", "略開三顕一", 12),
    ("妙法蓮華経", "方便品第二", "十如是", 13),
    ("妙法蓮華経", "如来寿量品第十六", "誡信", 16),
    ("妙法蓮華経", "如来寿量品第十六", "偈頌", 18),
    ("妙法蓮華経", "如来寿量品第十六", "方便現涅槃", 21),
    ("観普賢菩薩行法経", "仏説観普賢菩薩行法経", "通序", 23),
]


def zokyo_places():
    """蔵経頁行 of each row of SUTRA: volume 9, page and column ("9.0001a",
    three columns a page), in the reading order of the rows, one column a
    line and each sutra from a page of its own, so that a page searched in
    the 蔵経 box holds the lines of one sutra."""
    places = []
    page, column, last = 0, 0, None
    for sutra, *_ in SUTRA:
        if sutra != last or column == 3:
            page, column = page + 1, 0
        places.append("9.%04d%s" % (page, "abc"[column]))
        column += 1
        last = sutra
    return places


def build_sutra(out):
    hok_columns = ["ダミー", "法華No.", "注経No.", "行頭句", "経名", "品名", "蔵経頁行", "開結頁行",
                   "対訳頁行", "開結真読", "開結真読(元)", "開結訓読", "開結訓読(元)", "現代語訳",
                   "蔵経真読", "検索経文", "正字体", "常用体", "分割", "印", "真読字数", "文字列1"]
    rows = []
    zokyo = zokyo_places()
    for n, (sutra, chapter, chinese, reading, modern) in enumerate(SUTRA, 1):
        plain = chinese.replace("。", "")
        rows.append({
            "法華No.": Num(n), "注経No.": Num(n), "行頭句": chinese[:2], "経名": sutra, "品名": chapter,
            "蔵経頁行": zokyo[n - 1],
            "開結頁行": page(60 + n // 5, n % 5 * 2 + 1), "対訳頁行": page(20 + n // 4, n % 4 * 3 + 1),
            "開結真読": chinese, "開結真読(元)": chinese, "開結訓読": reading, "開結訓読(元)": reading,
            "現代語訳": modern, "蔵経真読": chinese, "検索経文": plain, "正字体": plain,
            "常用体": plain, "分割": Num(0), "印": Num(0), "真読字数": Num(len(plain)),
        })
    n_hok = write_table(out, "法華経", hok_columns, rows)

    def outline(stem, number_column, entries):
        columns = ["ダミー", "經名", "品名", "印", "科文", "法華No.", number_column, "蔵経頁行", "開結頁行",
                   "対訳頁行"]
        rows = []
        for n, (sutra, chapter, title, first) in enumerate(entries, 1):
            hok = rows_of_sutra[first - 1]
            rows.append({"經名": sutra, "品名": chapter, "印": Num(0), "科文": title, "法華No.": Num(first),
                         number_column: Num(n), "蔵経頁行": hok["蔵経頁行"], "開結頁行": hok["開結頁行"],
                         "対訳頁行": hok["対訳頁行"]})
        return write_table(out, stem, columns, rows)

    rows_of_sutra = rows
    n_sok = outline("法華経総科", "総科No.", OUTLINE)
    n_kam = outline("法華経科文", "科文No.", DIVISIONS)

    # The annotated sutra: the first lines with notes.
    tyu_columns = ["ダミー", "注経No.", "通読注経No.", "法華No.", "経題品名", "品名", "番号", "注経番号",
                   "経文", "訓下本文", "注記", "印"]
    tyu = []
    for n in range(1, 6):
        sutra, chapter, chinese, reading, _ = SUTRA[n + 2]
        tyu.append({"注経No.": Num(n), "通読注経No.": Num(n), "法華No.": Num(n + 3),
                    "経題品名": sutra + "　" + chapter, "品名": chapter, "番号": Num(n), "注経番号": Num(n),
                    "経文": chinese, "訓下本文": reading, "注記": "第%d行の注。" % n, "印": Num(0)})
    n_tyu = write_table(out, "注経本文", tyu_columns, tyu)
    return n_hok, n_sok, n_kam, n_tyu


# --- Historical documents -------------------------------------------------------
# (number, title, reading, author, place kept, dating, date, lines); the
# first line begins with "◆". Each line: (reading text, kanbun text). The
# reading (読下本文) is the line read in Japanese, the kanbun (漢文成形) the
# line as written with its punctuation set, and the plain form (原型活用) the
# line as written, without that punctuation; a line whose kanbun is empty is
# in no document's line order, so every line carries one.
#
# The number (史料番号) is the document's number in the collection that
# cites it, which the dictionary's and the chronology's links name; the
# system's order is the table's, by date with the undated last, so the
# numbers need not rise along it.

DOCUMENTS = [
    (1, "某下文", "なにがしくだしぶみ", "某", "某寺", "文永元年", "1264.08.10", [
        ("◆某下文", "某下文"),
        ("下す　某郷の住人等", "下　某郷住人等"),
        ("早く寺の寄進の地として、田二段を沙汰し付くべき事", "可早為寺寄進地、沙汰付田弐段事"),
        ("右、先例に任せて沙汰し付くべきの状、件の如し。", "右、任先例可沙汰付之状如件。"),
        ("文永元年八月十日　　花押", "文永元年八月十日　花押"),
    ]),
    # A letter to a temple that takes up what it was asked, a 請文 in the form
    # of a letter: the example that the dictionary's entry 請文 names once
    # its direct fix has set the number right (1712), and the entry 書状's.
    (1712, "某書状", "なにがししょじょう", "某", "文庫", "文永三年", "1266.05", [
        ("◆某書状", "某書状"),
        ("御寺の修造の事、承り候ひ畢んぬ。", "御寺修造事、承候畢。"),
        ("材木の事は追って申し入るべく候。恐々謹言。", "材木事追可申入候。恐々謹言。"),
        ("五月　日　　某", "五月　日　某"),
    ]),
    (3, "某寄進状", "なにがしきしんじょう", "某尼", "某寺", "弘安四年", "1281.03.15", [
        ("◆某寄進状", "某寄進状"),
        ("寄進す　畠一所の事", "寄進　畠壱所事"),
        ("右、亡き夫の菩提のため、永く寄進し奉る所なり。", "右、為亡夫菩提、永所奉寄進也。"),
        ("（裏書あり）", "（有裏書）"),
        ("弘安四年三月十五日　　尼　花押", "弘安四年三月十五日　尼　花押"),
    ]),
    # Two of unknown date, which rows of the chronology's correction list
    # link to by their numbers.
    (1146, "寺領安堵状（写）", "じりょうあんどじょう", "沙弥", "文庫", "年未詳", "??", [
        ("◆寺領安堵状（写）", "寺領安堵状（写）"),
        ("寺領の事、先例に任せて相違あるべからざるの状、件の如し。", "寺領事、任先例不可有相違之状如件。"),
    ]),
    (1394, "請文", "うけぶみ", "沙弥", "文庫", "年未詳", "??", [
        ("◆請文", "請文"),
        ("本尊書写の事、仰せの旨、謹んで承り候ひ畢んぬ。恐惶謹言。", "本尊書写事、仰之旨、謹承候畢。恐惶謹言。"),
    ]),
]


def build_documents(out):
    sdat_columns = ["未使用", "基礎No", "ｼｽﾃﾑNo.", "ｼｽﾃﾑ番号", "史料番号", "書名", "著者", "読下本文",
                    "原型活用", "漢文成形", "年月日", "系年", "印"]
    smok_columns = ["未使用", "史料番号", "ｼｽﾃﾑNo.", "書名", "書名よみ", "系年", "年号", "年月日", "著者",
                    "蔵所", "刊行本", "印"]
    sdat, smok = [], []
    line_no = 0
    for index, (number, title, reading, author, kept, dating, date, lines) in enumerate(DOCUMENTS, 1):
        first = None
        for k, (text, kanbun) in enumerate(lines):
            line_no += 1
            sysno = 50000 + index * 100 + k + 1
            first = first or sysno
            original = kanbun.replace("、", "").replace("。", "")
            sdat.append({"基礎No": Num(line_no), "ｼｽﾃﾑNo.": Num(sysno), "ｼｽﾃﾑ番号": Num(index * 1000 + k + 1),
                         "史料番号": Num(number), "書名": title, "著者": author, "読下本文": text,
                         "原型活用": original, "漢文成形": kanbun, "年月日": date, "系年": dating, "印": Num(0)})
        smok.append({"史料番号": Num(number), "ｼｽﾃﾑNo.": Num(first), "書名": title, "書名よみ": reading,
                     "系年": dating, "年号": "" if "?" in date else dating[:2], "年月日": date, "著者": author,
                     "蔵所": kept, "刊行本": "史料集第%d巻" % index, "印": Num(0)})
    return write_table(out, "史料本文", sdat_columns, sdat), write_table(out, "史料目次", smok_columns, smok)


# --- Chronology ----------------------------------------------------------------
# The chronology stands in sample_chronology.py.

from sample_chronology import (UNDATED_EVENTS, build_chronology, read_correction_list,  # noqa: E402
                               undated_events)


def check_corrections():
    """Stops when a build of the sample would tell the user of a key or a
    link it lacks: every key of the dictionary's direct fixes and of the
    chronology's list has its entry or row, every text a fix replaces is
    there, and every writing unit, record and document the chronology's
    list links to exists."""
    entries = {number: (head, reading, text) for number, head, reading, _, text in NUMBERED_ENTRIES}
    entries.update({n: (head, reading, text) for n, (head, reading, _, text) in enumerate(DICTIONARY, 1)})
    documents = {d[0] for d in DOCUMENTS}
    explanations = {key: text for key, (_, _, text) in entries.items()}
    for r in read_correction_list("dictionary_direct_fixes.tsv"):
        key = int(r["key"])
        if key not in entries:
            raise SystemExit("the sample lacks dictionary entry %d" % key)
        field = {"3": 0, "6": 1, "7": 2}[r["field"]]
        if r["status"] == "ok" and r["old"] not in entries[key][field]:
            raise SystemExit("dictionary entry %d lacks %r" % (key, r["old"]))
        if r["status"] == "ok" and field == 2:
            explanations[key] = explanations[key].replace(r["old"], r["new"])
    # Every document number an explanation names once the fixes are made is
    # a link to a document of the sample.
    for key, text in sorted(explanations.items()):
        for number in re.findall(r"史料番号(\d{4,5})", text):
            if int(number) not in documents:
                raise SystemExit("dictionary entry %d names document %s, which the sample lacks"
                                 % (key, number))
    units = {}
    for k, w in ((w.get("serial", k), w) for k, w in enumerate(WRITINGS, 1)):
        for u in range(len(w["units"])):
            units[w.get("first_sysno", 10000 + k * 100 + 1) + u] = u == 0
    rows = {key for key, _, _ in undated_events()}
    for r in read_correction_list("chronology_fixes.tsv"):
        if int(r["key"]) not in rows:
            raise SystemExit("the sample lacks chronology row %s" % r["key"])
        if r["status"] != "ok":
            continue
        if r["field"] == "20" and int(r["new"]) not in units:
            raise SystemExit("chronology row %s links to unit %s, which the sample lacks" % (r["key"], r["new"]))
        if r["field"] == "23" and int(r["new"]) not in documents:
            raise SystemExit("chronology row %s links to document %s, which the sample lacks"
                             % (r["key"], r["new"]))
        if r["field"] == "19" and r["new"].startswith(("新加", "番号")):
            linked = [x["new"] for x in read_correction_list("chronology_fixes.tsv")
                      if x["key"] == r["key"] and x["field"] == "20" and x["status"] == "ok"]
            if linked and not units.get(int(linked[-1])):
                raise SystemExit("chronology row %s names the record of unit %s, which the sample lacks"
                                 % (r["key"], linked[-1]))
        if r["field"] == "14" and r["old"] not in UNDATED_EVENTS[int(r["key"])][1]:
            raise SystemExit("chronology row %s lacks %r" % (r["key"], r["old"]))


def main():
    check_corrections()
    out = sys.argv[1] if len(sys.argv) > 1 else "sample"
    os.makedirs(out, exist_ok=True)
    n_dat, n_mok, first_units = build_writings(out)
    n_dic = build_dictionary(out)
    n_hok, n_sok, n_kam, n_tyu = build_sutra(out)
    n_sdat, n_smok = build_documents(out)
    n_nek, n_nen, n_hon = build_chronology(out, first_units)
    counts = [("Dat", n_dat), ("Mok", n_mok), ("Dic", n_dic), ("Hok", n_hok), ("Sok", n_sok),
              ("Kam", n_kam), ("Nen", n_nen), ("Nek", n_nek), ("Tyu", n_tyu), ("Hon", n_hon),
              ("SDat", n_sdat), ("SMok", n_smok)]
    for code, n in counts:
        print(code, n)


if __name__ == "__main__":
    main()
