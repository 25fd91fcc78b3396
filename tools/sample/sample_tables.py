"""The export's dialect of the bundled sample: values and tables as the
exports write them (make_sample.py tells the dialect)."""

import os


class Num:
    """A bare number in the export (not quoted)."""

    def __init__(self, text):
        self.text = str(text)


def page(p, line):
    """A page.line value as the exports write it: two decimals, bare."""
    return Num("%d.%02d" % (p, line))


def value_text(v):
    if v is None or v == "":
        return ""
    if isinstance(v, Num):
        return v.text
    if isinstance(v, int):
        return str(v)
    s = str(v)
    if '"' in s or "\r" in s or "\n" in s:
        raise ValueError("a value the export cannot carry: %r" % s)
    return '"' + s + '"'


def write_table(out, stem, columns, rows):
    """columns: the names, the unused column 0 first; rows: dicts by name
    (column 0 gets the running number)."""
    lines = [",".join('"%s"' % c for c in columns)]
    for n, row in enumerate(rows, 1):
        unknown = set(row) - set(columns)
        if unknown:
            raise ValueError("%s: unknown columns %s" % (stem, sorted(unknown)))
        values = [Num(n)] + [row.get(c) for c in columns[1:]]
        lines.append(",".join(value_text(v) for v in values))
    text = "\r\n".join(lines) + "\r\n"
    try:
        data = text.encode("cp932")
        if data.decode("cp932") != text:
            raise UnicodeError
    except UnicodeError:
        data = b"\xff\xfe" + text.encode("utf-16-le")
    with open(os.path.join(out, stem + ".dat"), "wb") as f:
        f.write(data)
    return len(rows)
