"""Reader of the Unihan fields that Debian's unicode-data package ships
(/usr/share/unicode/Unihan_*.txt.bz2). Shared by the build-time generators of the
Chinese data (the pinyin chart's examples, the reading table) and by their checks.

    readings = read_fields(["kMandarin", "kHanyuPinlu"])
    readings["kHanyuPinlu"]["妈"]  -> "mā(1288) ma(719)"
"""
import bz2
import pathlib
import re

DEFAULT_PATH = pathlib.Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
VARIANTS_PATH = pathlib.Path("/usr/share/unicode/Unihan_Variants.txt.bz2")

_MARKS = {
    "ā": ("a", 1), "á": ("a", 2), "ǎ": ("a", 3), "à": ("a", 4),
    "ē": ("e", 1), "é": ("e", 2), "ě": ("e", 3), "è": ("e", 4),
    "ī": ("i", 1), "í": ("i", 2), "ǐ": ("i", 3), "ì": ("i", 4),
    "ō": ("o", 1), "ó": ("o", 2), "ǒ": ("o", 3), "ò": ("o", 4),
    "ū": ("u", 1), "ú": ("u", 2), "ǔ": ("u", 3), "ù": ("u", 4),
    "ǖ": ("ü", 1), "ǘ": ("ü", 2), "ǚ": ("ü", 3), "ǜ": ("ü", 4),
}
_PINLU_ENTRY = re.compile(r"([^\s(]+)\((\d+)\)")


def read_fields(fields, path=DEFAULT_PATH):
    """{field: {character: raw value}} for the given field names."""
    wanted = set(fields)
    out = {f: {} for f in fields}
    opener = bz2.open if str(path).endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in wanted:
                out[field][chr(int(code[2:], 16))] = value
    return out


def traditional_only(path=VARIANTS_PATH):
    """The characters whose simplified form is another character (traditional forms)."""
    variants = read_fields(["kSimplifiedVariant"], path)["kSimplifiedVariant"]
    return {ch for ch, value in variants.items()
            if any(chr(int(v[2:], 16)) != ch for v in value.split())}


def split_tone(reading):
    """("ma", 1) for "mā"; ("ma", 0) for a reading without a mark (neutral tone)."""
    plain, tone = [], 0
    for ch in reading.lower():
        base, t = _MARKS.get(ch, (ch, 0))
        plain.append(base)
        tone = tone or t
    return "".join(plain), tone


def mandarin_readings(value):
    """The marked readings of a kMandarin value ("mā" or "hǎo hào")."""
    return value.split()


def pinlu_readings(value):
    """[(marked reading, count)] of a kHanyuPinlu value ("mā(1288) ma(719)")."""
    return [(m.group(1), int(m.group(2))) for m in _PINLU_ENTRY.finditer(value)]


def add_tone_mark(syllable, tone):
    """The syllable with the mark of tone 1..4, by the same rules as the app's addToneMark."""
    if tone < 1 or tone > 4:
        return syllable
    if "a" in syllable:
        p = syllable.index("a")
    elif "e" in syllable:
        p = syllable.index("e")
    elif "ou" in syllable:
        p = syllable.index("o")
    elif "iu" in syllable:
        p = syllable.index("iu") + 1
    elif "ui" in syllable:
        p = syllable.index("ui") + 1
    else:
        p = next((i for i in range(len(syllable) - 1, -1, -1) if syllable[i] in "aeiouü"), -1)
        if p < 0:
            return syllable
    marked = {(b, t): m for m, (b, t) in _MARKS.items()}[(syllable[p], tone)]
    return syllable[:p] + marked + syllable[p + 1:]
