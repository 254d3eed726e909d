"""A throw-away PostgreSQL server for the extension's tests and benchmark.

The server refuses to run as root, so when started by root the data folder
belongs to the system's `postgres` user and every server program runs as that
user. The server listens on a Unix socket in its own folder only (no TCP), and
`stop()` always shuts it down, whatever state it is in.
"""

import os
import pwd
import shutil
import subprocess
import sys
import tempfile

# Waits until the process that started the server is gone (its end of the
# pipe closes, whichever way it ends: an exception, a signal, a kill), then
# stops the server and removes its folder.
WATCHDOG = r"""
import shutil, subprocess, sys
sys.stdin.read()
argv = sys.argv[1:-1]
for mode in ("fast", "immediate"):
    if subprocess.run(argv + ["-m", mode, "-w", "-t", "60", "stop"],
                      capture_output=True).returncode == 0:
        break
shutil.rmtree(sys.argv[-1], ignore_errors=True)
"""


class Unavailable(Exception):
    """PostgreSQL cannot be run here, for a reason outside the project."""


def pg_bindir():
    try:
        out = subprocess.run(["pg_config", "--bindir"], check=True, capture_output=True, text=True)
    except (OSError, subprocess.CalledProcessError) as e:
        raise Unavailable(f"pg_config not found ({e})") from e
    bindir = out.stdout.strip()
    for tool in ("initdb", "pg_ctl", "psql", "postgres"):
        if not os.access(os.path.join(bindir, tool), os.X_OK):
            raise Unavailable(f"{tool} not found in {bindir}")
    return bindir


class Cluster:
    def __init__(self, settings=None):
        self.bindir = pg_bindir()
        self.settings = dict(settings or {})
        self.user = None
        if os.geteuid() == 0:
            try:
                self.user = pwd.getpwnam("postgres")
            except KeyError as e:
                raise Unavailable("running as root and there is no 'postgres' user") from e
        self.dir = tempfile.mkdtemp(prefix="lexorin-pg-")
        self.data = os.path.join(self.dir, "data")
        self.log = os.path.join(self.dir, "server.log")
        if self.user:
            os.chown(self.dir, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.dir, 0o755)
        self.started = False
        self.watchdog = None

    def _as_server_user(self, argv):
        if self.user:
            return ["runuser", "-u", "postgres", "--"] + argv
        return argv

    def run_tool(self, argv, **kw):
        return subprocess.run(self._as_server_user(argv), check=True, capture_output=True,
                              text=True, **kw)

    def start(self):
        try:
            self.run_tool([os.path.join(self.bindir, "initdb"), "-D", self.data, "-U", "postgres",
                           "-E", "UTF8", "--locale=C", "-A", "trust", "--no-sync"])
        except subprocess.CalledProcessError as e:
            raise Unavailable(f"initdb failed: {e.stderr.strip()}") from e
        opts = ["-c listen_addresses=''", f"-c unix_socket_directories='{self.dir}'",
                "-c fsync=off", "-c full_page_writes=off", "-c synchronous_commit=off"]
        opts += [f"-c {k}={v}" for k, v in self.settings.items()]
        self.started = True
        self.watchdog = subprocess.Popen(
            [sys.executable, "-c", WATCHDOG] +
            self._as_server_user([os.path.join(self.bindir, "pg_ctl"), "-D", self.data]) +
            [self.dir], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            self.run_tool([os.path.join(self.bindir, "pg_ctl"), "-D", self.data, "-l", self.log,
                           "-w", "-t", "60", "-o", " ".join(opts), "start"])
        except subprocess.CalledProcessError as e:
            # Nothing of the project is loaded at start: this is the machine's doing.
            raise Unavailable(f"the server did not start: {e.stderr.strip()}\n"
                              f"{self.server_log()[-2000:]}") from e
        return self

    def stop(self):
        """Stops the server (fast, then immediate) and removes its folder."""
        if self.started:
            for mode in ("fast", "immediate"):
                r = subprocess.run(self._as_server_user(
                    [os.path.join(self.bindir, "pg_ctl"), "-D", self.data, "-m", mode, "-w",
                     "-t", "60", "stop"]), capture_output=True, text=True)
                if r.returncode == 0 or "Is server running?" in r.stderr:
                    break
            self.started = False
        shutil.rmtree(self.dir, ignore_errors=True)
        if self.watchdog:
            self.watchdog.stdin.close()
            self.watchdog.wait()
            self.watchdog = None

    def server_log(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def psql_argv(self, database="postgres"):
        return [os.path.join(self.bindir, "psql"), "-X", "-h", self.dir, "-U", "postgres", "-d",
                database, "-v", "ON_ERROR_STOP=1", "-q"]

    def psql(self, sql, database="postgres", check=True):
        """Runs sql in one session; returns (returncode, stdout, stderr)."""
        r = subprocess.run(self.psql_argv(database) + ["-At", "-F", "\t"], input=sql,
                           capture_output=True, text=True)
        if check and r.returncode != 0:
            raise RuntimeError(f"psql failed ({r.returncode}):\n{r.stderr}\nSQL:\n{sql[:2000]}")
        return r.returncode, r.stdout, r.stderr

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def connect(self, database="postgres"):
        import psycopg2
        conn = psycopg2.connect(host=self.dir, user="postgres", dbname=database)
        conn.autocommit = True
        return conn
