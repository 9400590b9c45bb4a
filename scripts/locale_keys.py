#!/usr/bin/env python3
"""The program's localisation keys and language tables, kept in step.

Reads every text lookup of src/ (a Turkish default and a key such as "L208"), the error codes of
service/protocol/service_error.h and the language tables of assets/locale/, and checks that

  * the key list scripts/locale_keys.tsv (key, Turkish default, places) matches the code;
  * every key is a literal "L" followed by digits without leading zeros, has one default (unless
    reviewed below) and is looked up in a form this script knows;
  * the service declares its error codes only in ErrorCode;
  * every table holds exactly the texts it must, well formed and in order;
  * every translated table renders the product terms of assets/locale/glossary.tsv as listed there.

    scripts/locale_keys.py            check; prints each fault with its place, exits 1 on any
    scripts/locale_keys.py --update   rewrites the key list and puts the tables' keys in order
    --root DIR                        checks the tree at DIR instead of this repository
"""

import argparse
import json
import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

# What the script knows about the code --------------------------------------------------------


@dataclass(frozen=True)
class TableHelper:
    """A function that builds a table row from a literal default and key."""

    file: str  # matched by file name, wherever the file lies under src/
    name: str
    default_arg: int
    key_arg: int


TABLE_HELPERS = (
    TableHelper("side_bar_item.cpp", "item", default_arg=0, key_arg=1),
    TableHelper("user_permission.cpp", "entry", default_arg=1, key_arg=2),
    TableHelper("formating.cpp", "word", default_arg=0, key_arg=1),
    TableHelper("expense_category.cpp", "category", default_arg=2, key_arg=1),
    TableHelper("unit_constants.cpp", "unit", default_arg=2, key_arg=1),
)

# getLang calls whose default or key is not a literal: (file name, default, key) as written,
# blanks removed. A key written as a literal is still listed.
KNOWN_LOOKUPS = {
    ("request_report.cpp", "errorText(error)", "code"),  # an error code, the whole error text
    ("side_bar_item.cpp", "QString::fromUtf8(label)", "QString::fromLatin1(key)"),
    ("user_permission.cpp", "QString::fromUtf8(label)", "QString::fromLatin1(labelKey)"),
    ("formating.cpp", "QString::fromUtf8(turkish)", "QString::fromLatin1(key)"),
    ("sign_in_requests.cpp", "RequestReport::kOopsTitle", None),
    ("app_locale.cpp", "text", "key"),  # AppLocale::lookup: the fixed tables' own defaults and keys
    ("expense_chip.cpp", "m_category.name.turkish", "m_category.name.key"),  # the category table's texts
    ("expense_card.cpp", "info.category.name.turkish", "info.category.name.key"),  # the same table
    ("project_expenses_list_item.cpp", "known.name.turkish", "known.name.key"),  # the category table's texts
    ("account_transaction.cpp", "category->name.turkish", "category->name.key"),  # the same table
}

# Defaults given by a name: the header that defines it and the name there.
NAMED_DEFAULTS = {"RequestReport::kOopsTitle": ("request_report.h", "kOopsTitle")}

# Keys that serve two close variants of a text; each call site keeps its own default.
REVIEWED_SHARED_KEYS = {
    "L459": "the title of deleting the selected records or timesheet entries",
    "L609": "the question of deleting {0} records or timesheet entries",
}

# Texts a translation may keep exactly as in Turkish: names and codes.
SAME_IN_EVERY_LANGUAGE = {"Corvana", "PDF", "Excel", "ID", "TRY", "USD", "EUR", "PLN", "AZN"}
# Words a language spells as Turkish does: key to the languages.
SAME_WORDS = {
    "L2": {"az_AZ"},  # 0 saat
    "L196": {"en_US"},  # Gram
    "L201": {"az_AZ"},  # Gün
    "L202": {"az_AZ"},  # gün
    "L275": {"en_US"},  # Kilogram
    "L298": {"fr_FR"},  # Litre
    "L324": {"es_ES", "de_DE", "fr_FR", "az_AZ"},  # Normal
    "L333": {"en_US"},  # Oops!
    "L445": {"az_AZ"},  # Saat
    "L446": {"az_AZ"},  # saat
    "L474": {"az_AZ"},  # Sil
    "L483": {"az_AZ"},  # Sırala
    "L484": {"az_AZ"},  # Sıralama
    "L505": {"de_DE", "az_AZ"},  # Telefon
    "L508": {"az_AZ"},  # Telefonlar
    "L511": {"en_US", "az_AZ"},  # Ton
    "L543": {"az_AZ"},  # Vergi
    "L611": {"az_AZ"},  # {0} Saat
    "L655": {"az_AZ"},  # Gün
    "L658": {"az_AZ"},  # Ay
    "L801": {"az_AZ"},  # bayt
    "L802": {"az_AZ"},  # bayt
}

TRANSLATED = ("en_US", "es_ES", "de_DE", "fr_FR", "az_AZ")
TURKISH_TABLE = "tr_TR"
TURKISH_ONLY_LETTERS = re.compile("[ğĞıİşŞ]")
CYRILLIC = re.compile("[\u0400-\u04ff]")
PLACEHOLDERS = ("%1", "{0}")

KEY_FORM = re.compile(r"L(0|[1-9][0-9]*)?")
KEY_LIKE_LITERAL = re.compile(r"L[0-9]*")
LITERAL_WRAPPERS = {"QStringLiteral", "QLatin1String", "QString::fromUtf8", "QString::fromLatin1"}
# Texts the service sends by itself (the registration SMS, the password-reset subject and text):
# the Turkish table holds them too, equal to their defaults in the code, for the service to read.
SERVICE_KEYS = ("L435", "L637", "L638")
LIST_HEADER = "# key\tTurkish default\tplaces (written by scripts/locale_keys.py --update)"

# Reading C++ ---------------------------------------------------------------------------------

TOKEN = re.compile(
    r"""
      (?P<comment>//[^\n]*|/\*.*?\*/)
    | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?P<body>.*?)\)(?P=delim)")
    | (?P<string>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
    | (?P<char>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
    | (?P<ident>[A-Za-z_]\w*)
    | (?P<number>\.?\d(?:[eEpP][+-]|[\w.'])*)
    | (?P<space>\s+)
    | (?P<punct>::|->|.)
    """,
    re.S | re.X,
)

ESCAPE = re.compile(r"\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]+|[0-7]{1,3}|.)", re.S)
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


@dataclass
class Token:
    kind: str  # "string", "ident", "punct", "other"
    text: str
    line: int
    value: str = ""  # a string's decoded content, adjacent literals joined
    used: bool = False  # a string read as a key or default


def decode_escapes(body):
    def one(match):
        escape = match.group(1)
        if escape[0] in "uUx":
            return chr(int(escape[1:], 16))
        if escape[0] in "01234567":
            return chr(int(escape, 8))
        return SIMPLE_ESCAPES.get(escape, escape)

    return ESCAPE.sub(one, body)


def string_value(match):
    if match.group("raw") is not None:
        return match.group("body")
    text = match.group("string")
    return decode_escapes(text[text.index('"') + 1 : -1])


def tokenize(source):
    """C++ tokens without comments; adjacent string literals become one."""
    tokens, line = [], 1
    for match in TOKEN.finditer(source):
        kind = match.lastgroup
        text = match.group(0)
        if match.group("raw") is not None or match.group("string") is not None:
            value = string_value(match)
            if tokens and tokens[-1].kind == "string":
                tokens[-1].value += value
            else:
                tokens.append(Token("string", text, line, value))
        elif kind in ("ident", "punct"):
            tokens.append(Token(kind, text, line))
        elif kind in ("char", "number"):
            tokens.append(Token("other", text, line))
        line += text.count("\n")
    return tokens


def split_arguments(tokens, open_index):
    """The argument token lists of the call whose "(" is at open_index."""
    arguments, current, depth = [], [], 0
    for token in tokens[open_index + 1 :]:
        if token.text in "([{" and token.kind == "punct":
            depth += 1
        elif token.text in ")]}" and token.kind == "punct":
            if depth == 0:
                arguments.append(current)
                return arguments
            depth -= 1
        elif token.text == "," and depth == 0:
            arguments.append(current)
            current = []
            continue
        current.append(token)
    return arguments


def literal_token(argument):
    """The string token of a literal argument ("…" or QStringLiteral("…")), or None."""
    if len(argument) == 1 and argument[0].kind == "string":
        return argument[0]
    if len(argument) >= 4 and argument[-1].text == ")" and argument[-2].kind == "string":
        wrapper = "".join(t.text for t in argument[:-3])
        if argument[-3].text == "(" and wrapper in LITERAL_WRAPPERS:
            return argument[-2]
    return None


def expression(argument):
    return "".join(t.text for t in argument)


# Collecting the lookups of src/ -------------------------------------------------------------


@dataclass
class Finding:
    place: str
    message: str

    def __str__(self):
        return f"{self.place}: {self.message}"


@dataclass
class Lookups:
    """Each key with its defaults, and each default with the places that use it."""

    uses: dict = field(default_factory=dict)  # key -> default -> [(path, line)]
    findings: list = field(default_factory=list)

    def add(self, key, default, path, line):
        places = self.uses.setdefault(key, {}).setdefault(default, [])
        places.append((path, line))

    def fail(self, path, line, message):
        self.findings.append(Finding(f"{path}:{line}", message))


def named_default(root, name):
    """The literal text of a named default (`inline const QString kName = QStringLiteral("…");`)."""
    header, member = NAMED_DEFAULTS[name]
    for path in sorted((root / "src").rglob(header)):
        tokens = tokenize(path.read_text(encoding="utf-8"))
        for i, token in enumerate(tokens[:-1]):
            if token.text == member and tokens[i + 1].text == "=":
                end = next((j for j in range(i, len(tokens)) if tokens[j].text == ";"), len(tokens))
                literal = literal_token(tokens[i + 2 : end])
                return literal.value if literal else None
    return None


def read_key(lookups, path, argument):
    """The key of a key argument, checked for its form, or None."""
    literal = literal_token(argument)
    if literal is None:
        return None
    literal.used = True
    if not KEY_FORM.fullmatch(literal.value):
        lookups.fail(path, literal.line, f'"{literal.value}": a key is "L" followed by digits '
                     "without leading zeros")
        return None
    return literal.value


def read_lookup(root, lookups, path, tokens, index):
    """A getLang call at tokens[index]."""
    arguments = split_arguments(tokens, index + 1)
    line = tokens[index].line
    if len(arguments) != 2:
        lookups.fail(path, line, "getLang takes a default and a key")
        return
    default_arg, key_arg = arguments
    default, key = literal_token(default_arg), read_key(lookups, path, key_arg)
    if default is not None and literal_token(key_arg) is not None:
        default.used = True
        if key is not None:
            lookups.add(key, default.value, path, line)
        return
    known = (path.name, expression(default_arg), None if literal_token(key_arg) else expression(key_arg))
    if known not in KNOWN_LOOKUPS:
        what = "default" if default is None else "key"
        lookups.fail(path, line, f"{key or expression(key_arg)}: the {what} is not a literal "
                     "(teach scripts/locale_keys.py a new form)")
        return
    if key is not None:
        named = expression(default_arg)
        text = named_default(root, named)
        if text is None:
            lookups.fail(path, line, f"{key}: cannot read the text of {named}")
        else:
            lookups.add(key, text, path, line)


def read_helper_call(lookups, path, tokens, index, helper):
    """A call of a table helper: its literal default and key make a lookup."""
    arguments = split_arguments(tokens, index + 1)
    if len(arguments) <= max(helper.default_arg, helper.key_arg):
        return
    default_arg, key_arg = arguments[helper.default_arg], arguments[helper.key_arg]
    default = literal_token(default_arg)
    if default is None and literal_token(key_arg) is None:
        return  # the helper's own definition, or a call passing its arguments on
    key = read_key(lookups, path, key_arg)
    line = tokens[index].line
    if default is None or literal_token(key_arg) is None:
        lookups.fail(path, line, f"{key or expression(key_arg)}: {helper.name}() needs a literal "
                     "default and key")
        return
    default.used = True
    if key is not None:
        lookups.add(key, default.value, path, line)


def read_source(root, lookups, path):
    tokens = tokenize(path.read_text(encoding="utf-8"))
    helpers = {h.name: h for h in TABLE_HELPERS if h.file == path.name}
    relative = path.relative_to(root)
    for i, token in enumerate(tokens[1:-1], start=1):
        if token.kind != "ident" or tokens[i + 1].text != "(":
            continue
        before = tokens[i - 1].text
        if token.text == "getLang" and before in (".", "->"):
            read_lookup(root, lookups, relative, tokens, i)
        elif token.text in helpers and before not in (".", "->", "::"):
            read_helper_call(lookups, relative, tokens, i, helpers[token.text])
    for token in tokens:
        if token.kind == "string" and not token.used and KEY_LIKE_LITERAL.fullmatch(token.value):
            lookups.fail(relative, token.line, f'"{token.value}": a key outside any known lookup '
                         "(teach scripts/locale_keys.py a new table form)")


def source_files(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file())


def collect_lookups(root):
    lookups = Lookups()
    for path in source_files(root / "src"):
        read_source(root, lookups, path)
    for key, defaults in sorted(lookups.uses.items()):
        if key != "L" and len(defaults) > 1 and key not in REVIEWED_SHARED_KEYS:
            for default, places in sorted(defaults.items()):
                path, line = places[0]
                lookups.fail(path, line, f'{key}: used with {len(defaults)} defaults, here "{default}"')
    return lookups


# The key list ---------------------------------------------------------------------------------


def key_number(key):
    return int(key[1:]) if KEY_FORM.fullmatch(key) and len(key) > 1 else -1


def escape_cell(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def unescape_cell(text):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "r": "\r"}.get(m.group(1), m.group(1)), text)


def list_rows(lookups):
    """(key, default, places) in key order; places are files, so that edits above a line do not
    change the list."""
    rows = []
    for key in sorted(lookups.uses, key=lambda k: (key_number(k), k)):
        for default, places in sorted(lookups.uses[key].items()):
            files = sorted({str(path) for path, _ in places})
            rows.append((key, default, ", ".join(files)))
    return rows


def format_list(rows):
    lines = [LIST_HEADER] + ["\t".join(escape_cell(cell) for cell in row) for row in rows]
    return "\n".join(lines) + "\n"


def read_list(path):
    if not path.exists():
        return []
    rows = []
    for line in path.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            rows.append(tuple(unescape_cell(cell) for cell in line.split("\t")))
    return rows


def compare_list(lookups, code_rows, listed_rows, list_name):
    findings = []
    listed = {(row[0], row[1]): row for row in listed_rows}
    in_code = {(row[0], row[1]): row for row in code_rows}
    for (key, default), row in in_code.items():
        path, line = lookups.uses[key][default][0]
        place = f"{path}:{line}"
        if (key, default) not in listed:
            findings.append(Finding(place, f'{key}: "{default}" is not in {list_name} '
                                    "(run scripts/locale_keys.py --update)"))
        elif listed[(key, default)] != row:
            findings.append(Finding(place, f"{key}: listed in {list_name} with other places "
                                    "(run scripts/locale_keys.py --update)"))
    for pair, row in listed.items():
        if pair not in in_code:
            findings.append(Finding(list_name, f'{row[0]}: "{row[1]}" is no longer in the code '
                                    "(run scripts/locale_keys.py --update)"))
    return findings


# Error codes of the service -------------------------------------------------------------------


def find_file(folder, name):
    matches = sorted(folder.rglob(name))
    return matches[0] if matches else None


def read_error_codes(root):
    """The codes of the ErrorCode namespace in service_error.h, in order."""
    header = find_file(root / "service", "service_error.h")
    if header is None:
        return []
    tokens = tokenize(header.read_text(encoding="utf-8"))
    codes, inside, depth = [], False, 0
    for i, token in enumerate(tokens):
        if not inside:
            inside = token.text == "ErrorCode" and i > 0 and tokens[i - 1].text == "namespace"
            continue
        if token.text == "{":
            depth += 1
        elif token.text == "}":
            depth -= 1
            if depth == 0:
                break
        elif token.kind == "string":
            codes.append(token.value)
    return codes


def check_service_errors(root):
    """A ServiceError built from a literal code outside service_error.h."""
    findings = []
    for path in source_files(root / "service"):
        if path.name == "service_error.h":
            continue
        tokens = tokenize(path.read_text(encoding="utf-8"))
        for i, token in enumerate(tokens):
            if token.text != "ServiceError":
                continue
            j = i + 2 if i + 1 < len(tokens) and tokens[i + 1].kind == "ident" else i + 1
            if j >= len(tokens) or tokens[j].text not in "({":
                continue
            arguments = split_arguments(tokens, j)
            literal = literal_token(arguments[0]) if arguments else None
            if literal is not None:
                findings.append(Finding(f"{path.relative_to(root)}:{token.line}",
                                        f'"{literal.value}": an error code is declared in ErrorCode '
                                        "(service_error.h)"))
    return findings


# The glossary ---------------------------------------------------------------------------------

GLOSSARY_NAME = "glossary.tsv"
GLOSSARY_COLUMNS = ("term", "except") + TRANSLATED


@dataclass
class GlossaryTerm:
    term: str  # Turkish, matched at the start of a word, any case, with any ending
    excepted: tuple  # words starting with the term that are not the term (for "Hesap": "hesapla")
    renderings: dict  # language -> its accepted forms ("|" between forms in the file), any case


def fold(text, language=TURKISH_TABLE):
    """Lower case; in Turkish and Azerbaijani the dotted and the dotless i stay apart."""
    if language in (TURKISH_TABLE, "az_AZ"):
        text = text.replace("I", "ı").replace("İ", "i")
    return text.lower()


def read_glossary(root, findings):
    path = root / "assets" / "locale" / GLOSSARY_NAME
    name = str(path.relative_to(root))
    if not path.exists():
        findings.append(Finding(name, "missing: the translated tables follow it"))
        return []
    terms = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = [cell.strip() for cell in line.split("\t")]
        if len(cells) != len(GLOSSARY_COLUMNS) or not all(cells[:1] + cells[2:]):
            findings.append(Finding(f"{name}:{number}", "a row is " + ", ".join(GLOSSARY_COLUMNS)
                                    + ' separated by tabs ("-" for no exceptions)'))
            continue
        excepted = tuple(fold(w) for w in cells[1].split("|") if w and w != "-")
        renderings = {language: tuple(fold(form.strip(), language) for form in cell.split("|"))
                      for language, cell in zip(TRANSLATED, cells[2:])}
        terms.append(GlossaryTerm(cells[0], excepted, renderings))
    return terms


def holds_term(default, term):
    """Whether the Turkish default uses the term (at a word start, not one of its excepted words)."""
    folded, wanted = fold(default), fold(term.term)
    for match in re.finditer(r"(?<!\w)" + re.escape(wanted), folded):
        if not any(folded.startswith(word, match.start()) for word in term.excepted):
            return True
    return False


def check_glossary(table, terms, defaults, name):
    """Keys whose every default uses a term and whose text lacks the term's rendering; each fault
    names a key of the same table that renders the term as listed, where there is one."""
    findings = []
    values = {key: value for key, value in table.pairs if isinstance(value, str)}
    for term in terms:
        forms = term.renderings[table.language]
        using = [key for key in sorted(values, key=lambda k: table_order(k, []))
                 if defaults.get(key) and all(holds_term(d, term) for d in defaults[key])]
        following = [key for key in using if any(form in fold(values[key], table.language) for form in forms)]
        for key in using:
            if key in following:
                continue
            other = f" as {following[0]} does" if following else ""
            findings.append(Finding(name, f'{key}: renders "{term.term}" otherwise than the '
                                    f'glossary\'s "{" | ".join(forms)}"{other}'))
    return findings


# Language tables ------------------------------------------------------------------------------


def table_order(key, codes):
    if KEY_FORM.fullmatch(key) and len(key) > 1:
        return (0, key_number(key), key)
    return (1, 0, key) if key in codes else (2, 0, key)


@dataclass
class Table:
    path: Path
    language: str
    pairs: list  # (key, value) in file order


def read_table(path, findings, root):
    name = path.relative_to(root)
    try:
        content = json.loads(path.read_text(encoding="utf-8"), object_pairs_hook=lambda pairs: pairs)
    except (ValueError, UnicodeDecodeError) as error:
        findings.append(Finding(str(name), f"not a JSON table: {error}"))
        return None
    if not isinstance(content, list):
        findings.append(Finding(str(name), "not a JSON object"))
        return None
    seen = set()
    for key, _ in content:
        if key in seen:
            findings.append(Finding(str(name), f"{key}: appears twice"))
        seen.add(key)
    return Table(path, path.stem, content)


def placeholder_counts(text):
    return tuple(text.count(mark) for mark in PLACEHOLDERS)


@dataclass
class Expectation:
    """What the tables are checked against."""

    defaults: dict  # numbered key -> set of Turkish defaults
    codes: list
    code_texts: dict  # error code -> Turkish text of tr_TR.json


def check_value(name, language, key, value, turkish):
    """The faults of one entry of a translated table."""
    if not isinstance(value, str) or not value.strip():
        return [Finding(name, f"{key}: the value is not a non-empty text")]
    findings = []
    if turkish and all(placeholder_counts(value) != placeholder_counts(t) for t in turkish):
        findings.append(Finding(name, f'{key}: "%1" or "{{0}}" counted unlike the Turkish default'))
    if (language in TRANSLATED and value in turkish and value not in SAME_IN_EVERY_LANGUAGE
            and language not in SAME_WORDS.get(key, ())):
        findings.append(Finding(name, f'{key}: "{value}" is the Turkish text, not translated'))
    if language in ("en_US", "es_ES", "de_DE", "fr_FR") and TURKISH_ONLY_LETTERS.search(value):
        findings.append(Finding(name, f"{key}: holds Turkish-only letters"))
    if language == "az_AZ" and CYRILLIC.search(value):
        findings.append(Finding(name, f"{key}: holds Cyrillic letters"))
    return findings


def check_table(table, expectation, root):
    name = str(table.path.relative_to(root))
    keys = [key for key, _ in table.pairs]
    turkish = table.language == TURKISH_TABLE
    numbered = set(expectation.defaults)
    required = set(expectation.codes) | ((set(SERVICE_KEYS) & numbered) if turkish else numbered)
    findings = [Finding(name, f"{key}: missing") for key in sorted(required - set(keys),
                                                                     key=lambda k: table_order(k, []))]
    for key, value in table.pairs:
        if key == "L":
            findings.append(Finding(name, 'L: the bare key stays Turkish in every language'))
        elif key not in numbered and key not in expectation.codes:
            findings.append(Finding(name, f"{key}: neither the code nor the service uses it"))
        elif turkish and key not in required:
            findings.append(Finding(name, f"{key}: Turkish texts stay as their defaults in the code"))
        elif turkish:
            findings += check_turkish_value(name, key, value, expectation)
        else:
            reference = expectation.defaults.get(key) or {expectation.code_texts.get(key, "")} - {""}
            findings += check_value(name, table.language, key, value, reference)
    ordered = sorted(keys, key=lambda k: table_order(k, expectation.codes))
    misplaced = next((a for a, b in zip(keys, ordered) if a != b), None)
    if misplaced is not None:
        findings.append(Finding(name, f"{misplaced}: keys out of order (run scripts/locale_keys.py "
                                "--update)"))
    return findings


def check_turkish_value(name, key, value, expectation):
    if not isinstance(value, str) or not value.strip():
        return [Finding(name, f"{key}: the value is not a non-empty text")]
    if key in SERVICE_KEYS and value not in expectation.defaults.get(key, {value}):
        return [Finding(name, f"{key}: differs from its default in the code")]
    if key in expectation.codes and value.strip().split("|")[0] == key:
        return [Finding(name, f"{key}: says what happened in words, not the bare code")]
    return []


def table_paths(root):
    return sorted((root / "assets" / "locale").glob("*.json"))


def read_tables(root, findings):
    return [t for t in (read_table(p, findings, root) for p in table_paths(root)) if t is not None]


def write_in_order(table, codes):
    pairs = sorted(table.pairs, key=lambda pair: table_order(pair[0], codes))
    if pairs == table.pairs or len({key for key, _ in pairs}) != len(pairs):
        return
    text = json.dumps(dict(pairs), ensure_ascii=False, indent=2) + "\n"
    table.path.write_text(text, encoding="utf-8")
    table.pairs = pairs


# Running ----------------------------------------------------------------------------------------


def run(root, update):
    list_path = root / "scripts" / "locale_keys.tsv"
    lookups = collect_lookups(root)
    findings = list(lookups.findings)
    rows = list_rows(lookups)
    if update:
        list_path.parent.mkdir(parents=True, exist_ok=True)
        list_path.write_text(format_list(rows), encoding="utf-8")
    else:
        findings += compare_list(lookups, rows, read_list(list_path), str(list_path.relative_to(root)))

    codes = read_error_codes(root)
    findings += check_service_errors(root)
    tables = read_tables(root, findings)
    if update:
        for table in tables:
            write_in_order(table, codes)
    turkish = next((t for t in tables if t.language == TURKISH_TABLE), None)
    expectation = Expectation(
        defaults={k: set(d) for k, d in lookups.uses.items() if k != "L"},
        codes=codes,
        code_texts={k: v for k, v in (turkish.pairs if turkish else []) if isinstance(v, str)},
    )
    translated = [table for table in tables if table.language in TRANSLATED]
    terms = read_glossary(root, findings) if translated else []
    for table in tables:
        findings += check_table(table, expectation, root)
    for table in translated:
        findings += check_glossary(table, terms, expectation.defaults, str(table.path.relative_to(root)))
    return findings, len(rows), len(tables)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    parser.add_argument("--update", action="store_true",
                        help="rewrite the key list and put the tables' keys in order")
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent,
                        help="the repository to check (this one by default)")
    arguments = parser.parse_args(argv)
    findings, row_count, table_count = run(arguments.root.resolve(), arguments.update)
    for finding in findings:
        print(finding, file=sys.stderr)
    if findings:
        print(f"{len(findings)} fault(s)", file=sys.stderr)
        return 1
    print(f"{row_count} texts in the key list, {table_count} language table(s) checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
