"""Hostile input to the package: NUL characters, arguments the engine's C strings cannot
hold, and Ctrl-C in the middle of a long batch."""
import shutil
import signal
import threading
import time

import pytest

import lexorin
from conftest import assert_like_lx, lx_jsonl

KINDS = ["name", "address", "city", "canadian_city", "case"]
LX_COMMAND = {"canadian_city": "cancity"}
MANY = {"name": "names", "address": "addresses", "city": "cities",
        "canadian_city": "canadian_cities", "case": "cases"}
LINES = {"name": "MR JOHN\0Q SMITH", "address": "123 MAIN\0ST APT 4",
         "city": "SPRINGFIELD\0IL 62704", "canadian_city": "TORONTO\0ON M5V 2T6",
         "case": "JOHN\0SMITH"}


@pytest.fixture(scope="module")
def parser():
    return lexorin.Parser()


@pytest.mark.parametrize("kind", KINDS)
def test_a_nul_is_a_flagged_word_break_as_in_lx(kind, parser):
    line = LINES[kind]
    one = getattr(parser, kind)(line)
    assert "nul" in one.flags
    # The text after the NUL is parsed, as if it were a blank.
    blank = getattr(parser, kind)(line.replace("\0", " "))
    assert {k: v for k, v in one.as_dict().items() if k != "flags"} == \
        {k: v for k, v in blank.as_dict().items() if k != "flags"}
    assert getattr(parser, MANY[kind])([line])[0] == one
    [record] = lx_jsonl(LX_COMMAND.get(kind, kind), ["-"], stdin=line.encode() + b"\n")
    assert_like_lx(record, one)


@pytest.mark.parametrize("args,options,error,text", [
    ((), dict(salutation_prefix="\ud800"), ValueError, "salutation_prefix must be text UTF-8"),
    ((), dict(salutation_prefix="DEAR\0SIR"), ValueError,
     "salutation_prefix must not hold a NUL character"),
    ((), dict(preset="\ud800"), ValueError, "preset must be text UTF-8"),
    ((), dict(preset="mailing\0list"), ValueError, "preset must not hold a NUL character"),
    ((), dict(rules="\ud800"), ValueError, "rules must be text UTF-8"),
    ((), dict(rules="strict\0"), ValueError, "rules must not hold a NUL character"),
    (("default.dct\0ignored",), {}, ValueError, "dictionary path must not hold a NUL character"),
    ((b"default.dct\0ignored",), {}, ValueError, "dictionary path must not hold a NUL character"),
    (("\ud800.dct",), {}, ValueError, "dictionary must be a path the file system can spell"),
    ((3.5,), {}, TypeError, "PathLike"),
])
def test_arguments_the_engine_cannot_hold_are_refused_by_name(args, options, error, text):
    with pytest.raises(error, match=text):
        lexorin.Parser(*args, **options)
    if not args:
        rules = options.get("rules", "extended")
        rest = {k: v for k, v in options.items() if k != "rules"}
        with pytest.raises(error, match=text):
            lexorin._lexorin.check_options(rules, rest)


def test_a_path_python_keeps_as_escaped_bytes_reaches_the_file_system(tmp_path):
    # An undecodable byte in a file name: Python's str holds it as a surrogate escape.
    path = str(tmp_path / "dict\udcff.dct")
    shutil.copy(lexorin.DEFAULT_DICTIONARY, path)
    parser = lexorin.Parser(path)
    assert parser.dictionary == path
    assert parser.name("JOHN SMITH").names[0].last == "SMITH"


@pytest.mark.parametrize("deliver", ["timer signal", "signal from a thread"])
def test_ctrl_c_ends_a_long_batch_and_the_parser_goes_on(deliver, parser):
    lines = ["MR JOHN Q SMITH JR"] * 1_000_000  # several seconds of parsing uninterrupted

    def interrupt(*_):
        raise KeyboardInterrupt

    old = signal.signal(signal.SIGALRM, interrupt)
    sent = []
    try:
        if deliver == "timer signal":
            signal.setitimer(signal.ITIMER_REAL, 0.2)
            sent.append(time.monotonic() + 0.2)
        else:
            def send():
                time.sleep(0.2)
                sent.append(time.monotonic())
                signal.raise_signal(signal.SIGALRM)
            threading.Thread(target=send).start()
        with pytest.raises(KeyboardInterrupt):
            parser.names(lines)
        arrived = time.monotonic()
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, old)
    # The interrupt arrives while the batch runs, not at its end (a loose bound: a
    # check of delivery, not of speed).
    assert arrived - sent[0] < 5
    assert parser.name("JOHN SMITH").names[0].last == "SMITH"
    assert [r.names[0].first for r in parser.names(["JOHN SMITH", "MARY JONES"])] == \
        ["JOHN", "MARY"]
