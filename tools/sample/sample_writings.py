"""The writings of the bundled sample as a table (make_sample.py writes them)."""

# --- The writings ------------------------------------------------------------
# key: number (番号), category (C), title, addressee as exported, dating,
# date (年月日, the key of the chronological order), style, units.
# Each unit: the text (ｼｽﾃﾑ版御書) and its modern rendering (現代語訳).
#
# The category says what survives of the writing (the help text of the
# category boxes): C=0 the autograph whole or nearly whole, C=1 the autograph
# as a fragment of a fragmentary writing, C=2 a fragment of the autograph for
# a part of the writing, C=3 an autograph lost in the fire of 1875, C=4 a
# copy by the founder's leading disciple, C=5 old copies by other early
# masters, C=6 the rest. So a writing of C=0 to C=2 carries its autograph's
# text (真蹟直読, the reading of the autograph in its own characters, and
# 真蹟活用, the same in the common characters) on the units the autograph
# keeps, and no other writing carries one. The copy (門下写本, in its own
# characters; 原型活用, in the common ones) is that of a writing of C=3.

WRITINGS = [
    dict(
        key="sankyo", number="1-101", category=5, title="山居消息", reading="さんきょしょうそく",
        addressee="富木殿", dating="文永元年", date="1264.12.08", era="文永", monthday="12月8日",
        age=43, place="山中", style="和文", translation="有",
        intro="山中に籠もって冬を越す折に、遠方の信徒へ送った礼状。／雪の深さと寄せられた志とを対照し、"
              "法華経を月に譬えて信心を励ます。／同じ冬に記された番号1-102と内容の重なる所がある。"
              "冒頭の一節(10102)を参照。",
        title_note="題号は後人の付したもの。",
        dating_note="末尾の日付と文中の雪の記事から文永元年の冬と推定される。",
        addressee_note="下総の信徒。数多くの書状を受けている。",
        autograph_note="真蹟は伝わらない。",
        copy_note="上代の諸師による古写本一本が伝わる。",
        other_note="番号1-103の前年の書状と考えられる。",
        units=[
            ("◆山居消息", "山居消息"),
            ("御文委しく拝見仕り候ひぬ。山中の雪いまだ消えず、谷の水も凍りて候へども、御志の深きことは春の日よりも暖かに覚え候。",
             "お手紙を詳しく拝見しました。山の雪はまだ消えず、谷の水も凍っていますが、あなたの志の深さは春の日よりも暖かく感じられます。"),
            ("抑も法華経は一切経の中の王にて候。譬へば衆星の中に月の輝くが如し。此の経を持つ人は、かの月を心に懸くるに似たり。",
             "そもそも法華経はあらゆる経の中の王です。たとえば多くの星の中に月が輝くようなものです。この経を持つ人は、その月を心に掛けているのに似ています。"),
            ("末代の凡夫、身は貧しく力は弱くとも、一句一偈を信ずる功徳は大海の水の如く量り難し。",
             "末の世の凡夫は、身は貧しく力は弱くても、一句一偈を信じる功徳は大海の水のように量り知れません。"),
            ("御身いかにも大事にて候べし。寒さ厳しき折なれば、火の用心も怠り給ふべからず。",
             "どうかお体を大切になさってください。寒さの厳しい時ですから、火の用心も怠らないでください。"),
            ("恐々謹言。／十二月八日　　　花押", "恐々謹言。／十二月八日　花押"),
        ],
    ),
    dict(
        key="daimoku", number="1-102", category=0, title="題目功徳抄", reading="だいもくくどくしょう",
        addressee="", dating="文永元年", date="1264.11", era="文永", monthday="11月",
        age=43, place="山中", style="漢文", translation="有",
        intro="問答の形で題目を唱える功徳を説く短い論書。／珠と光の譬え、母と子の譬えを用いて、"
              "智慧の浅深によらず信によって功徳を得ることを明かす。／真蹟が全文を存して伝わり、"
              "その文と流布本の文とを並べて見ることができる。",
        title_note="「抄」は後の写本による。",
        dating_note="番号1-101と同じ冬の作とする説に従う。",
        addressee_note="特定の宛先を持たない。",
        autograph_note="真蹟三紙が全文を存して寺に伝わる（真蹟直読を参照）。",
        copy_note="",
        other_note="",
        autograph=True, sheets=True,
        units=[
            ("◆題目功徳抄", "題目功徳抄"),
            ("問うて云く、妙法蓮華経の五字を唱ふる功徳いかん。答へて云く、此の五字に一経の肝心を収めたり。",
             "問う。妙法蓮華経の五字を唱える功徳はどれほどか。答える。この五字に一経の肝心が収められている。"),
            ("譬へば一つの珠に万の宝の光を宿すが如し。珠を持てば光おのづから身に添ふ。",
             "たとえば一つの珠に万の宝の光が宿っているようなものである。珠を持てば、光は自然に身に添う。"),
            ("問うて云く、文を知らざる者もまた此の功徳を得べきや。答へて云く、幼き子の母の名を知らずとも乳を得るが如し。",
             "問う。文字を知らない者もまたこの功徳を得られるのか。答える。幼い子が母の名を知らなくても乳を得るようなものである。"),
            ("信を以て入るとは是なり。智慧の浅深によるべからず。",
             "信によって入るとはこのことである。智慧の深い浅いによるのではない。"),
        ],
        # The reading of the autograph keeps its old characters (經, 德, 萬,
        # 寶, 淺); make_sample.py gives the common ones for 真蹟活用.
        autograph_units=[
            "◆題目功德抄",
            "問云、唱妙法蓮華經五字功德如何。答云、此五字収一經肝心。",
            "譬如一珠宿萬寶光。持珠光自添身。",
            "問云、不知文者亦可得此功德耶。答云、如幼子不知母名而得乳。",
            "以信得入是也。不可依智慧淺深。",
        ],
    ),
    dict(
        key="secchu", number="1-103", category=3, title="雪中御返事", reading="せっちゅうごへんじ",
        addressee="尼.", dating="文永二年", date="1265.01.15", era="文永", monthday="正月15日",
        age=44, place="山中", style="和文", translation="有",
        intro="故人となった夫を偲ぶ尼への返書。／雪の山路を越えて届けられた品々への礼を述べ、"
              "亡き人が法華経を持っていたことを挙げて尼を慰める。／写本の文を並べて示す。",
        title_note="",
        dating_note="正月の日付と前年の記事から文永二年とする。",
        addressee_note="夫を亡くした尼。番号1-101の富木殿と縁がある。",
        autograph_note="真蹟は明治の火災まで山中の寺に伝わり、そのとき失われた。",
        copy_note="真蹟の失われる前に弟子の写した本が伝わる（門下写本を参照）。",
        other_note="",
        copy=True,
        units=[
            ("◆雪中御返事", "雪中御返事"),
            ("白米一俵、芋一駄、給はり候ひ畢んぬ。雪深き山路を越えて送り給ふ御志、仏も定めて知し食すらん。",
             "白米一俵と芋一駄を確かに頂きました。雪深い山道を越えて送ってくださった志は、仏もきっとご存じでしょう。"),
            ("故入道殿の御事、思ひ出づるたびに涙留まらず候。されど法華経を持ち給ひし人なれば、霊山浄土にて待ち給ふべし。",
             "亡き入道殿のことは、思い出すたびに涙が止まりません。けれども法華経を持っておられた方ですから、霊山浄土で待っておられるでしょう。"),
            ("尼御前もいよいよ信心を励まし給へ。恐々。", "尼御前もますます信心に励んでください。恐々。"),
        ],
        # The copy in its own characters (佛, 經, 靈); make_sample.py gives the
        # common ones for 原型活用.
        copy_units=[
            "◆雪中御返事",
            "白米一俵いも一駄給はり候畢。雪ふかき山路をこえて送り給ふ御心ざし、佛も定めてしろしめすらん。",
            "故入道殿の御事、思ひいづるたびに涙とどまらず候。されど法華經をたもち給ひし人なれば靈山淨土にてまち給ふべし。",
            "尼御前もいよいよ信心をはげみ給へ。恐々。",
        ],
    ),
    dict(
        key="kyodai", number="1-104", category=4, title="兄弟同心書＜四条家へ＞", reading="きょうだいどうしんしょ",
        addressee="兄弟並女房", dating="文永三年", date="1266.04", era="文永", monthday="4月",
        age=45, place="鎌倉", style="和文", translation="無",
        intro="兄弟と一家の女房たちに宛て、心を一つにして信仰を保つよう説く。／束ねた矢の譬えで知られる。",
        title_note="副題は宛先を示す。",
        dating_note="",
        addressee_note="兄弟二人とその家の女房たち。",
        autograph_note="真蹟は伝わらない。",
        copy_note="高弟の書写本が伝わる。",
        other_note="番号102の論と併せて読まれる。",
        units=[
            ("◆兄弟同心書", "兄弟同心書"),
            ("兄弟二人、心を一つにして法を持ち給ふ由、承り悦び入り候。", ""),
            ("一本の矢は折れやすく、二本を束ぬれば折れ難し。況や三本四本をや。", ""),
            ("女房達もまた同じ心にて、家の内に題目の声絶えざるやう計らひ給へ。", ""),
        ],
    ),
    dict(
        key="mondo", number="2-201", category=2, title="法門問答記", reading="ほうもんもんどうき",
        addressee="某殿夫妻", dating="文永八年", date="1271.09", era="文永", monthday="9月",
        age=50, place="鎌倉", style="和漢混交文", translation="有",
        intro="夫妻の問いに答えて、経の勝劣と修行の要を述べる問答体の書。／"
              "中ほどに方便品の文を引く(10503)。その前後の一紙のみ真蹟が伝わる。",
        title_note="",
        dating_note="文永八年秋の作と伝う。",
        addressee_note="鎌倉に住む夫妻。",
        autograph_note="中ほどの一紙（第三・第四段）のみ寺に伝わる（真蹟直読を参照）。",
        copy_note="",
        other_note="",
        autograph=True,
        units=[
            ("◆法門問答記", "法門問答記"),
            ("夫妻の問ひに云く、諸経の中にいづれの経をか先とすべき。答へて云く、仏の本意を説き給へる経を先とすべし。",
             "夫妻が問うた。諸経の中でどの経を先とすべきか。答えた。仏の本意を説かれた経を先とすべきである。"),
            ("方便品に云く「唯仏与仏乃能究尽諸法実相」（注）。此の文の心は、仏と仏とのみ諸法の実相を究め尽くし給ふとなり。",
             "方便品に「ただ仏と仏とのみが諸法の実相を究め尽くす」とある。この文の心は、仏と仏とだけが諸法の真実の姿を究め尽くされるということである。"),
            ("されば凡夫の智慧を以て量るべからず。ただ経文を鏡として我が身を照らすべし。",
             "だから凡夫の智慧で量ってはならない。ただ経文を鏡として自分の身を照らすべきである。"),
            ("又問うて云く、在家の身にて行ずべき事いかん。答へて云く、朝夕に題目を唱へ、人にも勧むべし。",
             "また問うた。在家の身で行うべきことは何か。答えた。朝夕に題目を唱え、人にも勧めるべきである。"),
            ("是れ即ち菩薩の行にて候。恐々謹言。", "これがすなわち菩薩の行です。恐々謹言。"),
        ],
        # The one sheet of the autograph: the third and fourth units ("" where
        # the autograph has not kept the unit).
        autograph_units=[
            "",
            "",
            "方便品に云く唯佛與佛乃能究盡諸法實相。此の文の心は、佛と佛とのみ諸法の實相をきはめつくし給ふとなり。",
            "されば凡夫の智慧をもつてはかるべからず。たゞ經文をかゞみとして我が身をてらすべし。",
            "",
            "",
        ],
        # 引用索引: the source of the passage the unit quotes.
        citations={2: "法華経方便品第二"},
    ),
    # Three short writings of unknown date, before the appendix (whose last
    # unit stays the last of all), with serials and system numbers of their
    # own: the chronology's correction list links its rows to them (see
    # UNDATED_EVENTS).
    dict(
        key="dankan", serial=7, number="3-301", category=1, title="法門断簡", reading="ほうもんだんかん",
        addressee="", dating="", date="??", era="", monthday="",
        age="", place="", style="和文", translation="有", first_sysno=10182,
        intro="前後を欠く真蹟の一紙。／経を持つ者の心の在り方を説く。",
        title_note="題号は仮に付したもの。", dating_note="年次を明らかにしない。",
        addressee_note="", autograph_note="前後を欠く一紙が寺に伝わる（真蹟直読を参照）。",
        copy_note="", other_note="",
        autograph=True,
        units=[
            ("◆法門断簡", "法門断簡"),
            ("（前欠）経を持つ者は、身は山林に在りとも、思ひは常に霊山に遊ぶなり。（後欠）",
             "（前欠）経を持つ者は、身は山林にあっても、思いは常に霊山に遊んでいる。（後欠）"),
        ],
        # The fragment bears no title: its heading has no autograph text.
        autograph_units=[
            "",
            "（前欠）經を持つ者は、身は山林に在りとも、思ひは常に靈山に遊ぶなり。（後欠）",
        ],
    ),
    dict(
        key="bodono", serial=8, number="3-302", category=6, title="一貫文御返事", reading="いっかんもんごへんじ",
        addressee="", dating="", date="??", era="", monthday="",
        age="", place="", style="和文", translation="有",
        intro="銭を送られた礼を述べる短い返書。／諸本は末尾に追申を収める。",
        title_note="", dating_note="年次を明らかにしない。",
        addressee_note="", autograph_note="真蹟は伝わらない。", copy_note="", other_note="",
        units=[
            ("◆一貫文御返事", "一貫文御返事"),
            ("銭一貫文、確かに給はり候ひぬ。御志、経に申し上げ候べし。恐々謹言。",
             "銭一貫文を確かに頂きました。その志を経に申し上げましょう。恐々謹言。"),
        ],
    ),
    # The postscript of 一貫文御返事: the system's own order counts it as a
    # writing of its own (its record lists it there, and its unit 14611 then
    # starts it), while every printed edition prints it as the end of the
    # letter (the unit follows the letter's units, and the program starts no
    # writing at 14611 in an edition). Its units carry the letter's number and
    # its serial in 定本 (定番); it has no heading line of its own.
    dict(
        key="tsuishin", serial=10, teiban=8, number="3-302", category=6, title="一貫文御返事追申",
        reading="いっかんもんごへんじついしん",
        addressee="", dating="", date="??", era="", monthday="",
        age="", place="", style="和文", translation="有", first_sysno=14611,
        intro="一貫文御返事に添えられた追申。／諸本はこれを一貫文御返事の末尾に収める。",
        title_note="", dating_note="年次を明らかにしない。",
        addressee_note="", autograph_note="真蹟は伝わらない。", copy_note="", other_note="",
        units=[
            ("追って申す。寒さの折なれば、御身を厭ひ給ふべし。",
             "追って申します。寒い時ですから、お体を大切になさってください。"),
        ],
    ),
    dict(
        key="shunsho", serial=9, number="新加-36", category=6, title="春初御消息", reading="しゅんしょごしょうそく",
        addressee="", dating="", date="??", era="", monthday="",
        age="", place="", style="和文", translation="無", first_sysno=42273,
        intro="後に加えられた一通。年頭の祝いに礼を述べる。",
        title_note="", dating_note="年次を明らかにしない。",
        addressee_note="", autograph_note="真蹟は伝わらない。", copy_note="", other_note="",
        units=[
            ("◆春初御消息", ""),
            ("年頭御悦び、木に花咲き、山に草生ふるが如しと申し候。", ""),
        ],
    ),
    dict(
        key="nenpu", serial=6, number="付録1", category=6, title="年譜略", reading="ねんぷりゃく",
        addressee="", dating="", date="??", era="", monthday="",
        age="", place="", style="", translation="無",
        intro="本書に収めた書の成立年を並べた略年譜。",
        title_note="", dating_note="", addressee_note="", autograph_note="", copy_note="", other_note="",
        units=[
            ("◆年譜略", ""),
            ("文永元年　山居消息・題目功徳抄／文永二年　雪中御返事／文永三年　兄弟同心書／文永八年　法門問答記", ""),
            ("（以下の本文は収録しておりません）", ""),
        ],
    ),
]


# The writings of unknown date, in the order they follow the appendix (the
# postscript right after its letter).
UNDATED = ["dankan", "bodono", "tsuishin", "shunsho"]
