"""The lexorin extension in a real PostgreSQL server that the tests start themselves.

The extension is installed into the system's PostgreSQL (`cmake --install --component
postgres`), a server is made with initdb in a temporary folder, listening on a Unix socket
there only, and stopped at the end whatever happens. Where PostgreSQL cannot run (no server
programs, no 'postgres' user for root, no right to install) the tests are skipped, saying why.
"""
import csv
import fcntl
import json
import os
import subprocess
import tempfile
from pathlib import Path

import pytest

import pgcluster

ROOT = Path(__file__).resolve().parents[2]
SAMPLES = ROOT / "data" / "samples"
BUILD = Path(os.environ.get("LX_BUILD_DIR", ROOT / "build"))
LX = os.environ.get("LX") or str(BUILD / "bin" / "lx")
CMAKE = os.environ.get("CMAKE", "cmake")
UNAVAILABLE = "lexorin-postgres-unavailable"


def skip(why):
    pytest.skip(f"{UNAVAILABLE}: {why}")


@pytest.fixture(scope="session")
def installed():
    """The extension installed into the system's PostgreSQL, which no other run of these tests
    (another build on the machine) replaces until this run ends."""
    try:
        lock = os.open(os.path.join(tempfile.gettempdir(), "lexorin-postgres-tests.lock"),
                       os.O_RDONLY | os.O_CREAT, 0o644)
    except OSError:  # no lock to share: nothing to wait for either
        yield
        return
    try:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield
    finally:
        os.close(lock)


@pytest.fixture(scope="session")
def cluster(installed):
    try:
        import psycopg2  # noqa: F401
    except ImportError:
        skip("python3-psycopg2 is not installed")
    try:
        folders = [subprocess.run(["pg_config", option], capture_output=True, text=True,
                                  check=True).stdout.strip()
                   for option in ("--pkglibdir", "--sharedir")]
    except (OSError, subprocess.CalledProcessError) as e:
        skip(f"pg_config cannot be run: {e}")
    folders[1] = os.path.join(folders[1], "extension")
    for folder in folders:
        if not os.access(folder, os.W_OK):
            skip(f"no right to install into the system's PostgreSQL ({folder})")
    installed = subprocess.run([CMAKE, "--install", str(BUILD), "--component", "postgres"],
                               capture_output=True, text=True)
    if installed.returncode != 0:
        pytest.fail(f"cmake --install failed:\n{installed.stdout}\n{installed.stderr}")
    try:
        c = pgcluster.Cluster()
    except pgcluster.Unavailable as e:
        skip(str(e))
    try:
        try:
            c.start()
        except pgcluster.Unavailable as e:
            skip(str(e))
        conn = c.connect()
        conn.cursor().execute("CREATE EXTENSION lexorin")
        conn.close()
        yield c
        # No statement of any test took a backend down (a crash restarts the cluster).
        crashes = [line for line in c.server_log().splitlines()
                   if "terminated by signal" in line or "server process" in line and "exited" in line]
        assert not crashes, "\n".join(crashes)
    finally:
        c.stop()


@pytest.fixture
def db(cluster):
    conn = cluster.connect()
    yield conn.cursor()
    conn.close()


def lx_jsonl(kind, args, stdin=None):
    done = subprocess.run([LX, kind, "--quiet", "--format", "jsonl", *args], input=stdin,
                          capture_output=True, check=True)
    return [json.loads(line) for line in done.stdout.decode("utf-8").splitlines()]


def sample_column(sample, column):
    with open(SAMPLES / sample, newline="", encoding="utf-8") as f:
        return [row[column] for row in csv.DictReader(f)]


def load_lines(cur, table, lines):
    cur.execute(f"DROP TABLE IF EXISTS {table}")
    cur.execute(f"CREATE TABLE {table} (id integer PRIMARY KEY, line text)")
    cur.executemany(f"INSERT INTO {table} VALUES (%s, %s)", list(enumerate(lines)))


def sql_options(options):
    """Named SQL arguments; every name quoted, as some ("order", "trim") are SQL keywords."""
    def literal(v):
        return str(v).lower() if isinstance(v, bool) else "'" + v.replace("'", "''") + "'"
    return "".join(f', "{k}" => {literal(v)}' for k, v in options.items())


# What each function gives for a table of lines, as lx's JSON records would hold it.
def sql_results(cur, kind, table, options, function_suffix=""):
    opts = sql_options(options)
    if kind == "name":
        cur.execute(f"""
            SELECT t.id, json_agg(to_jsonb(n) ORDER BY n.name_index)
            FROM {table} t CROSS JOIN LATERAL lexorin.parse_name{function_suffix}(t.line{opts}) n
            GROUP BY t.id ORDER BY t.id""")
        out = []
        for _, names in cur.fetchall():
            first = names[0]
            out.append({"names": [{k: v for k, v in n.items()
                                   if k not in ("name_index", "name_count",
                                                "compound_salutation", "flags")}
                                  for n in names],
                        "name_count": first["name_count"],
                        "compound_salutation": first["compound_salutation"],
                        "flags": first["flags"],
                        "indexes": [n["name_index"] for n in names]})
        return out
    if kind == "case":
        cur.execute(f"SELECT lexorin.proper_case{function_suffix}(line{opts}) FROM {table} "
                    "ORDER BY id")
        return [{"cased": row[0]} for row in cur.fetchall()]
    function = {"address": "parse_address", "city": "parse_city",
                "cancity": "parse_canadian_city"}[kind]
    cur.execute(f"SELECT to_jsonb(r) FROM {table} t CROSS JOIN LATERAL "
                f"lexorin.{function}{function_suffix}(t.line{opts}) r ORDER BY t.id")
    return [row[0] for row in cur.fetchall()]


def assert_like_lx(expected, got):
    assert len(got) == len(expected)
    for lx_record, record in zip(expected, got):
        for key, value in lx_record.items():
            if key == "input" or (key == "flags" and "cased" in lx_record):
                continue  # proper_case returns the text alone
            assert record[key] == value, (lx_record["input"], key)
        if "names" in lx_record:
            assert record["indexes"] == list(range(1, len(lx_record["names"]) + 1))


# kind, sample, its column, lx's flags, the same as SQL options
CASES = [
    ("name", "names.csv", "name", [], {}),
    ("name", "names.csv", "name", ["--order", "detect", "--comma-reverse", "--firms",
                                   "--compound-names"],
     {"order": "detect", "comma_reverse": True, "firms": True, "compound_names": True}),
    ("name", "names.csv", "name", ["--salutation-primary", "first", "--salutation-prefix", "Hi",
                                   "--salutation-suffix", ","],
     {"salutation_primary": "first", "salutation_prefix": "Hi", "salutation_suffix": ","}),
    ("name", "names.csv", "name", ["--preset", "mailing-list", "--salutation-suffix", ""],
     {"preset": "mailing-list", "salutation_suffix": ""}),
    ("address", "addresses.csv", "address", [], {}),
    ("address", "addresses.csv", "address", ["--trim", "--complex", "--long-match-code",
                                             "--walk-odd-even"],
     {"trim": True, "complex": True, "long_match_code": True, "walk_odd_even": True}),
    ("city", "cities.csv", "line", [], {}),
    ("cancity", "canada.csv", "line", [], {}),
    ("case", "names.csv", "name", [], {}),
    ("case", "cities.csv", "line", ["--states"], {"states": True}),
]

# Lines the samples lack: accents, letters outside the code page, an empty line, lines longer
# than the parsers read, a ZIP that lost its leading zero, an emoji alone.
EXTRA_LINES = ["José Müller", "Łukasz Nowak", "Straße 5 Ærø Øst", "", "李 小龙",
               "John and Mary Smith", "123 Main Street Apt 4 Box 5",
               "Mr John " + "Q " * 150 + "Smith", "12 " + "Long " * 70 + "Street Apt 9",
               "Boston MA 2108", "\U0001F600"]


@pytest.mark.parametrize("rules", ["strict", "extended"])
@pytest.mark.parametrize("kind,sample,column,flags,options", CASES,
                         ids=[f"{c[0]}-{c[1]}{'-opts' if c[3] else ''}" for c in CASES])
def test_functions_give_what_lx_gives(db, kind, sample, column, flags, options, rules):
    strict = ["--strict"] if rules == "strict" else []
    lines = sample_column(sample, column) + EXTRA_LINES
    expected = lx_jsonl(kind, ["--input", "lines", *flags, *strict],
                        stdin="\n".join(lines).encode() + b"\n")
    load_lines(db, "samples", lines)
    db.execute(f"SET lexorin.rules = {rules}")
    assert_like_lx(expected, sql_results(db, kind, "samples", options))
    # The immutable form with the same dictionary and rules as arguments.
    fixed = dict(options)
    got = sql_results(db, kind, "samples", {"dictionary": "default", "rules": rules, **fixed},
                      "_immutable")
    assert_like_lx(expected, got)


def test_several_names_on_a_line_are_several_rows(db):
    load_lines(db, "people", ["Mr and Mrs John Smith", "Bob Jones", "John and Mary Smith",
                              "Acme Widgets Inc"])
    db.execute("""
        SELECT p.id, n.name_index, n.name_count, n.first, n.last, n.compound_salutation
        FROM people p CROSS JOIN LATERAL lexorin.parse_name(p.line, compound_names => true,
                                                            firms => true) n
        ORDER BY p.id, n.name_index""")
    rows = db.fetchall()
    assert [(r[0], r[1], r[2]) for r in rows] == [(0, 1, 2), (0, 2, 2), (1, 1, 1), (2, 1, 2),
                                                  (2, 2, 2), (3, 1, 1)]
    assert rows[0][5] == rows[1][5] == "DEAR MR AND MRS SMITH:"
    assert (rows[3][3], rows[4][3]) == ("JOHN", "MARY")
    # A name parse stopped early and started again on another line gives that line's rows.
    db.execute("""
        SELECT (SELECT n.first FROM lexorin.parse_name(p.line, compound_names => true) n
                LIMIT 1)
        FROM people p ORDER BY p.id""")
    assert [r[0] for r in db.fetchall()] == ["JOHN", "BOB", "JOHN", "ACME"]


@pytest.mark.parametrize("sql,expected", [
    ("SELECT lexorin.parse_address(NULL) IS NULL", True),
    ("SELECT lexorin.parse_city(NULL) IS NULL", True),
    ("SELECT lexorin.parse_canadian_city(NULL) IS NULL", True),
    ("SELECT lexorin.proper_case(NULL) IS NULL", True),
    ("SELECT count(*) = 0 FROM lexorin.parse_name(NULL)", True),
    ("SELECT lexorin.parse_address('1 Main St', \"trim\" => NULL) IS NULL", True),
    ("SELECT count(*) = 0 FROM lexorin.parse_name('John Smith', \"order\" => NULL)", True),
    ("SELECT (lexorin.parse_address('')).street_name", ""),
    ("SELECT (lexorin.parse_city('')).flags", []),
    ("SELECT lexorin.proper_case('')", ""),
    ("SELECT count(*) FROM lexorin.parse_name('')", 1),
])
def test_null_and_empty_input(db, sql, expected):
    db.execute(sql)
    assert db.fetchone()[0] == expected


@pytest.mark.parametrize("sql,sqlstate,words", [
    ("SELECT * FROM lexorin.parse_name('x', \"order\" => 'sideways')", "22023",
     ["order", "sideways", "natural, reverse, detect"]),
    ("SELECT * FROM lexorin.parse_name('x', preset => 'mailing')", "22023",
     ["preset", "mailing", "mailing-list"]),
    ("SELECT * FROM lexorin.parse_name('x', salutation_suffix => '::')", "22023",
     ["salutation_suffix", "one character"]),
    ("SELECT * FROM lexorin.parse_name('x', salutation_primary => 'Sir')", "22023",
     ["salutation_primary", "prefix-last, first, fullname, text"]),
    ("SELECT * FROM lexorin.parse_name('x', salutation_error => 'first')", "22023",
     ["salutation_error", "fullname, text"]),
    ("SET lexorin.rules = 'loose'", "22023", ["lexorin.rules", "extended, strict"]),
    ("SELECT lexorin.parse_address_immutable('x', rules => 'loose')", "22023",
     ["rules", "'extended', 'strict'", "loose"]),
    ("SET lexorin.dictionary = ''; SELECT lexorin.parse_city('x')", "22023", ["dictionary"]),
    ("SET lexorin.other = 'x'", "42602", ["lexorin"]),
])
def test_invalid_values_are_refused_by_name(db, sql, sqlstate, words):
    import psycopg2
    # Settings are checked once the library is loaded in the session (before, the server
    # keeps any value of an unknown setting as a placeholder).
    db.execute("LOAD 'lexorin'")
    with pytest.raises(psycopg2.Error) as e:
        db.execute(sql)
    assert e.value.pgcode == sqlstate, e.value.pgerror
    text = e.value.pgerror + (e.value.diag.message_detail or "")
    for w in words:
        assert w in text


def test_contexts_a_parser_lacks_are_warned_of_once_as_lx_warns(db, cluster, tmp_path):
    # A dictionary of titles alone: the name parser lacks its other contexts.
    source = tmp_path / "source"
    source.mkdir()
    (source / "np.srch.prefix.tsv").write_bytes(
        (ROOT / "data" / "dictionary" / "np.srch.prefix.tsv").read_bytes())
    small = Path(cluster.dir) / "titles.dct"
    subprocess.run([LX, "dict", "build", str(source), "-o", str(small)], check=True,
                   capture_output=True)
    small.chmod(0o644)
    done = subprocess.run([LX, "name", "--dict", str(small), "--quiet"], input=b"MR JOHN SMITH\n",
                          capture_output=True, check=True)
    lx_warnings = [line.removeprefix("lx: warning: ")
                   for line in done.stderr.decode().splitlines()]
    assert lx_warnings
    db.execute("SET lexorin.dictionary = %s", (str(small),))
    try:
        del db.connection.notices[:]
        db.execute("SELECT (lexorin.parse_name('MR JOHN SMITH')).last")
        assert db.fetchone()[0] == "SMITH"
        assert [n.strip().removeprefix("WARNING:  lexorin: ")
                for n in db.connection.notices] == lx_warnings
        del db.connection.notices[:]
        db.execute("SELECT (lexorin.parse_name('MR JOHN SMITH')).last")
        assert db.connection.notices == []
    finally:
        db.execute("RESET lexorin.dictionary")


def test_a_missing_dictionary_is_an_error_and_the_backend_goes_on(db, cluster):
    import psycopg2
    db.execute("SELECT pg_backend_pid()")
    pid = db.fetchone()[0]
    not_a_dictionary = BUILD / "postgres" / "lexorin.control"
    # Cut inside a record: refused with the record and the reason unless
    # lexorin.allow_damaged takes its whole records.
    cut = Path(cluster.dir) / "cut.dct"
    cut.write_bytes((BUILD / "share" / "lexorin" / "default.dct").read_bytes()[:-50])
    cut.chmod(0o644)
    cases = [("/nonexistent/lexorin.dct", "58P01", "does not exist"),
             (str(not_a_dictionary), "F0000", "is not a valid dictionary"),
             ("no_such_name", "58P01", "does not exist"),
             (str(cut), "F0000", "is damaged: record ")]
    for path, sqlstate, words in cases:
        db.execute("SET lexorin.dictionary = %s", (path,))
        for attempt in range(2):  # the failed load is tried again, not remembered as loaded
            with pytest.raises(psycopg2.Error) as e:
                db.execute("SELECT * FROM lexorin.parse_name('John Smith')")
            assert e.value.pgcode == sqlstate, e.value.pgerror
            assert path.split("/")[-1] in e.value.pgerror
            assert words in e.value.pgerror
        db.execute("RESET lexorin.dictionary")
        db.execute("SELECT (lexorin.parse_address('12 Elm St')).street_name, pg_backend_pid()")
        assert db.fetchone() == ("ELM", pid)
    db.execute("SET lexorin.dictionary = %s", (str(cut),))
    db.execute("SET lexorin.allow_damaged = on")
    del db.connection.notices[:]
    db.execute("SELECT (lexorin.parse_address('12 Elm St')).street_name")
    assert db.fetchone()[0] == "ELM"
    # Taken as it is, but not in silence: once, as lx --allow-damaged warns.
    assert [n for n in db.connection.notices if "is damaged: record " in n], db.connection.notices
    del db.connection.notices[:]
    db.execute("SELECT (lexorin.parse_address('12 Elm St')).street_name")
    assert db.connection.notices == []
    db.execute("RESET lexorin.allow_damaged")
    with pytest.raises(psycopg2.Error) as e:
        db.execute("SELECT (lexorin.parse_address('12 Elm St')).street_name")
    assert e.value.pgcode == "F0000", e.value.pgerror
    db.execute("RESET lexorin.dictionary")
    # Naming a dictionary by path is for those who may read the server's files.
    db.execute("CREATE ROLE lexorin_user LOGIN")
    db.execute("SET ROLE lexorin_user")
    try:
        with pytest.raises(psycopg2.Error) as e:
            db.execute("SELECT lexorin.parse_address_immutable('1 Elm St', dictionary => %s)",
                       (str(not_a_dictionary),))
        assert e.value.pgcode == "42501"
        with pytest.raises(psycopg2.Error) as e:
            db.execute("SET lexorin.dictionary = '/etc/passwd'")
        assert e.value.pgcode == "42501"
        db.execute("SELECT (lexorin.parse_address_immutable('1 Elm St')).street_name")
        assert db.fetchone()[0] == "ELM"
    finally:
        db.execute("RESET ROLE")
        db.execute("DROP ROLE lexorin_user")


def test_a_parallel_plan_gives_the_rows_of_a_serial_one(db):
    lines = (sample_column("addresses.csv", "address") + sample_column("names.csv", "name")) * 400
    load_lines(db, "mixed", lines)
    db.execute("ANALYZE mixed")
    query = """
        SELECT t.id, n.name_index, to_jsonb(n), to_jsonb(a)
        FROM mixed t CROSS JOIN LATERAL lexorin.parse_name(t.line, compound_names => true) n
             CROSS JOIN LATERAL lexorin.parse_address(t.line) a"""
    results = {}
    # The strict rules, set in the leader, reach the workers too.
    db.execute("SET lexorin.rules = strict")
    for workers in (0, 2):
        db.execute(f"SET max_parallel_workers_per_gather = {workers}")
        db.execute("SET parallel_setup_cost = 0")
        db.execute("SET parallel_tuple_cost = 0")
        db.execute("SET min_parallel_table_scan_size = 0")
        db.execute("EXPLAIN (ANALYZE, COSTS OFF, FORMAT JSON) " + query)
        plan = json.dumps(db.fetchone()[0])
        if workers:
            assert '"Workers Launched": 2' in plan, plan
        else:
            assert "Gather" not in plan
        db.execute(query)
        results[workers] = sorted(db.fetchall(), key=lambda r: (r[0], r[1]))
    assert len(results[0]) > len(lines)
    assert results[0] == results[2]


def proc_status(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])  # kB
    raise KeyError(field)


# The backend's peak resident memory may grow by less than this from a statement of 10,000
# rows (every look-up loaded) to after two statements of 1,000,000 rows each: a leak of
# 4 bytes a row would pass it.
MEMORY_BOUND_KB = 8 * 1024


def test_a_million_rows_in_one_statement_in_bounded_memory(db):
    lines = sample_column("names.csv", "name") + sample_column("addresses.csv", "address")
    db.execute("SELECT pg_backend_pid()")
    pid = db.fetchone()[0]
    if not os.access(f"/proc/{pid}/status", os.R_OK):
        pytest.skip("the backend's /proc entry cannot be read")
    # No JIT compiler (its code is no memory of ours); the rows come from a set-returning
    # function in the select list, which keeps no store of them.
    db.execute("SET jit = off")
    query = """
        SELECT count(*), sum(n.name_count), count(a.street_name)
        FROM (SELECT generate_series(1, %s) i) s
             CROSS JOIN LATERAL lexorin.parse_name((%s::text[])[1 + i %% %s],
                                                   compound_names => true) n
             CROSS JOIN LATERAL lexorin.parse_address((%s::text[])[1 + i %% %s]) a"""
    db.execute(query, (10_000, lines, len(lines), lines, len(lines)))
    warm = proc_status(pid, "VmHWM")
    for _ in range(2):
        db.execute(query, (1_000_000, lines, len(lines), lines, len(lines)))
        count, _, _ = db.fetchone()
        assert count >= 1_000_000
    grown = proc_status(pid, "VmHWM") - warm
    print(f"backend peak memory after 10,000 rows {warm} kB; grown by {grown} kB "
          f"after two statements of {count} rows")
    assert grown < MEMORY_BOUND_KB


HOSTILE = [
    "A" * (1 << 20),                                   # a 1 MiB line
    ("John " + "B" * 300 + " Smith"),                  # a 300-byte word
    "123 " + "X" * 300 + " St Apt " + "9" * 300,
    "Mr\x01John\x07Smith\x1b[31m\x7f\t\r\n",            # control characters
    "\u200b\ufeff\u0301\u0301 \U0001F600 Smith",         # invisible and lone marks, an emoji
    " ".join(["W"] * 5000),                            # far more words than the tokenizer holds
    ",,,;;;---...///&&&",
    "and and and & & and",
]


@pytest.mark.parametrize("rules", ["strict", "extended"])
def test_hostile_input_ends_in_a_result_or_an_error(db, rules):
    import psycopg2
    db.execute(f"SET lexorin.rules = {rules}")
    db.execute("SELECT pg_backend_pid()")
    pid = db.fetchone()[0]
    for line in HOSTILE:
        for sql in ["SELECT count(*) FROM lexorin.parse_name(%s, compound_names => true, "
                    "firms => true, \"order\" => 'detect')",
                    "SELECT lexorin.parse_address(%s, complex => true) IS NOT NULL",
                    "SELECT lexorin.parse_city(%s) IS NOT NULL",
                    "SELECT lexorin.parse_canadian_city(%s) IS NOT NULL",
                    "SELECT lexorin.proper_case(%s) IS NOT NULL",
                    "SELECT count(*) FROM lexorin.parse_name('x', salutation_prefix => %s)"]:
            try:
                db.execute(sql, (line,))
                assert db.fetchone()[0]
            except psycopg2.Error as e:  # an error for this statement is fine
                assert e.pgcode and not e.pgcode.startswith("XX"), e.pgerror
        db.execute("SELECT pg_backend_pid()")
        assert db.fetchone()[0] == pid
    # Settings no file could have: a long name, a long path, control characters.
    for setting in ["D" * (1 << 20), "/" + "d/" * 5000, "de\x01fault", "../default"]:
        db.execute("SET lexorin.dictionary = %s", (setting,))
        with pytest.raises(psycopg2.Error) as e:
            db.execute("SELECT lexorin.proper_case('x')")
        assert e.value.pgcode in ("58P01", "22023"), e.value.pgerror
        db.execute("RESET lexorin.dictionary")
        db.execute("SELECT lexorin.proper_case('JOHN'), pg_backend_pid()")
        assert db.fetchone() == ("John", pid)


def test_a_long_statement_can_be_cancelled(db):
    import psycopg2
    db.execute("SELECT pg_backend_pid()")
    pid = db.fetchone()[0]
    db.execute("SET statement_timeout = '300ms'")
    with pytest.raises(psycopg2.Error) as e:
        db.execute("SELECT count(*) FROM (SELECT generate_series(1, 100000000) i) s "
                   "CROSS JOIN LATERAL lexorin.parse_name(CASE WHEN i % 2 = 0 THEN 'Bob Jones' "
                   "ELSE 'Mr and Mrs John Smith' END, compound_names => true) n")
    assert e.value.pgcode == "57014"  # query_canceled
    db.execute("RESET statement_timeout")
    db.execute("SELECT n.last, pg_backend_pid() FROM lexorin.parse_name('John Smith') n")
    assert db.fetchone() == ("SMITH", pid)


def test_other_server_encodings(cluster):
    """A LATIN1 database converts both ways; text it cannot hold is the server's
    conversion error; SQL_ASCII passes bytes through as lx reads them."""
    import psycopg2
    conn = cluster.connect()
    cur = conn.cursor()
    for name, encoding in [("lx_latin1", "LATIN1"), ("lx_ascii", "SQL_ASCII")]:
        cur.execute(f"DROP DATABASE IF EXISTS {name}")
        cur.execute(f"CREATE DATABASE {name} ENCODING '{encoding}' LC_COLLATE 'C' LC_CTYPE 'C' "
                    "TEMPLATE template0")
    conn.close()
    latin1 = cluster.connect("lx_latin1")
    latin1.set_client_encoding("UTF8")
    cur = latin1.cursor()
    cur.execute("CREATE EXTENSION lexorin")
    cur.execute("SELECT n.first, n.last, n.flags FROM lexorin.parse_name('José Muñoz') n")
    assert cur.fetchone() == ("JOSÉ", "MUÑOZ", [])
    cur.execute("SELECT lexorin.proper_case('JOSÉ MÜLLER')")
    assert cur.fetchone()[0] == "José Müller"
    # Ł is no LATIN1 letter: the client's text cannot reach this database at all.
    with pytest.raises(psycopg2.Error):
        cur.execute("SELECT lexorin.proper_case('Łukasz')")
    latin1.close()
    ascii_db = cluster.connect("lx_ascii")
    cur = ascii_db.cursor()
    cur.execute("CREATE EXTENSION lexorin")
    # René with a Windows-1252 é: read as lx reads such bytes, written back as UTF-8.
    cur.execute("SELECT encode(convert_to(n.first, 'SQL_ASCII'), 'hex'), n.flags "
                "FROM lexorin.parse_name(convert_from('\\x52656ee920446f65'::bytea, "
                "'SQL_ASCII')) n")
    assert cur.fetchone() == ("52454ec389", ["invalid_utf8"])
    ascii_db.close()


def test_generated_column_and_expression_index_take_the_immutable_form(db):
    db.execute("DROP TABLE IF EXISTS customers")
    db.execute("""
        CREATE TABLE customers (
          id integer PRIMARY KEY,
          street text,
          street_name text GENERATED ALWAYS AS
            ((lexorin.parse_address_immutable(street, "trim" => true)).street_name) STORED)""")
    db.execute("INSERT INTO customers (id, street) VALUES (1, '12 North Elm Street Apt 4')")
    db.execute("CREATE INDEX ON customers "
               "(((lexorin.parse_address_immutable(street)).match_code))")
    db.execute("SELECT street_name FROM customers")
    assert db.fetchone()[0] == "ELM"
    import psycopg2
    with pytest.raises(psycopg2.Error) as e:  # the settings' form is no immutable function
        db.execute("CREATE INDEX ON customers (((lexorin.parse_address(street)).match_code))")
    assert e.value.pgcode == "42P17"
