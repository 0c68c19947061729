#!/usr/bin/env python3
"""Hostile clients against a live leaderboard server, while a normal client keeps asking.

Runs, one after another: slow headers and slow bodies (one byte every few hundred ms on
many connections), idle connections by the thousand, Range floods on the top list, header
floods (many lines, one huge line) and pipelined requests. Throughout, a normal client asks
/healthz on a fresh connection every 100 ms; the run fails if any of its answers is missing
or takes longer than --slowest seconds, or if a case's own check fails.

  bench/board_hostile.py [--port P] [--slow 130] [--idle 3000] [--seconds 8]
                         [--slowest 1.0]

Without --port it starts build/app/board/sectordrift-board on a free loopback port with a
fresh SQLite file (as the server is deployed: default caps, except the per-address cap,
which this one address would hit at once: --max-connections-per-address 0).
Loopback only. Not part of CTest (tests/server has bounded versions of every case).
"""
import argparse
import os
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

HOST = "127.0.0.1"


def connect(port):
    s = socket.create_connection((HOST, port), timeout=5)
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return s


def read_all(s, within):
    s.settimeout(within)
    out = b""
    end = time.time() + within
    try:
        while time.time() < end:
            chunk = s.recv(65536)
            if not chunk:
                break
            out += chunk
    except (socket.timeout, ConnectionError):
        pass
    return out


def statuses(data):
    return [int(data[i + 9:i + 12]) for i in range(len(data)) if data.startswith(b"HTTP/1.", i)
            and (i == 0 or data[i - 1:i] in (b"\n", b"}"))]


class Watcher(threading.Thread):
    """The normal client: /healthz every 100 ms on a fresh connection."""

    def __init__(self, port, slowest):
        super().__init__(daemon=True)
        self.port, self.slowest = port, slowest
        self.running = True
        self.asked = self.failed = 0
        self.worst = 0.0

    def run(self):
        while self.running:
            start = time.time()
            ok = False
            try:
                s = connect(self.port)
                s.sendall(b"GET /healthz HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n")
                ok = statuses(read_all(s, self.slowest + 1)) == [200]
                s.close()
            except OSError:
                pass
            took = time.time() - start
            self.asked += 1
            self.worst = max(self.worst, took)
            if not ok or took > self.slowest:
                self.failed += 1
            time.sleep(0.1)


def case_slow(port, count, seconds):
    conns = []
    for i in range(count):
        s = connect(port)
        s.sendall(b"G" if i % 2 == 0 else
                  b"POST /morvu/setname HTTP/1.1\r\nHost: b\r\nContent-Length: 500\r\n\r\nname=")
        conns.append(s)
    cut = set()
    end = time.time() + seconds
    while time.time() < end:
        for i, s in enumerate(conns):
            if i in cut:
                continue
            try:
                s.sendall(b"a")
            except OSError:
                cut.add(i)
        time.sleep(0.3)
    for s in conns:
        s.close()
    return len(cut) == count, f"{len(cut)} of {count} slow connections cut while still sending"


def case_idle(port, count, seconds):
    conns = []
    for _ in range(count):
        try:
            conns.append(connect(port))
        except OSError:
            break
    time.sleep(seconds)
    closed = 0
    for s in conns:
        s.setblocking(False)
        try:
            closed += s.recv(1) == b""
        except BlockingIOError:
            pass
        except OSError:
            closed += 1
        s.close()
    return closed == len(conns), f"{closed} of {len(conns)} idle connections closed by the server"


def case_range(port, count):
    ranges = b"bytes=0-" + b",0-" * 2600
    biggest = 0
    for _ in range(count):
        s = connect(port)
        s.sendall(b"GET /morvu/ranklist?limit=100 HTTP/1.1\r\nHost: b\r\nRange: " + ranges +
                  b"\r\nConnection: close\r\n\r\n")
        data = read_all(s, 5)
        s.close()
        if statuses(data) != [200]:
            return False, f"a Range flood got {statuses(data)}"
        biggest = max(biggest, len(data))
    return biggest < 64 * 1024, f"{count} Range floods, largest answer {biggest} bytes"


def case_headers(port, count):
    many = b"GET /healthz HTTP/1.1\r\nHost: b\r\n" + b"".join(
        b"X-%d: v\r\n" % i for i in range(200000)) + b"\r\n"
    long = b"GET /healthz HTTP/1.1\r\nHost: b\r\nX-Long: " + b"a" * 200000 + b"\r\n\r\n"
    got = []
    for _ in range(count):
        for flood in (many, long):
            s = connect(port)
            try:
                s.sendall(flood)
            except OSError:
                pass  # cut off before it was all sent: as it should
            got += statuses(read_all(s, 5))
            s.close()
    return got == [431] * (2 * count), f"{2 * count} header floods answered {sorted(set(got))}"


def case_pipeline(port, count):
    for i in range(count):
        name = b"pipe%d_%d" % (os.getpid(), i)
        body = b"name=" + name
        s = connect(port)
        s.sendall(b"POST /morvu/setname HTTP/1.1\r\nHost: b\r\n"
                  b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s"
                  b"GET /morvu/getscore?name=%s HTTP/1.1\r\nHost: b\r\n\r\n"
                  b"GET /healthz HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n"
                  % (len(body), body, name))
        data = read_all(s, 5)
        s.close()
        if statuses(data) != [200, 200, 200] or b'"name":"' + name + b'"' not in data:
            return False, f"pipelined requests answered {statuses(data)}"
    return True, f"{count} pipelines of three requests answered in order"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--port", type=int, help="a running server (default: start one)")
    ap.add_argument("--slow", type=int, default=130, help="slow connections")
    ap.add_argument("--idle", type=int, default=3000, help="idle connections")
    ap.add_argument("--seconds", type=float, default=8, help="how long slow/idle clients stay")
    ap.add_argument("--slowest", type=float, default=1.0, help="slowest normal answer allowed (s)")
    ap.add_argument("--repeat", type=int, default=20, help="Range/header/pipeline rounds")
    a = ap.parse_args()

    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    server = work = None
    port = a.port
    if port is None:
        exe = os.path.join(os.path.dirname(__file__), "..", "build", "app", "board",
                           "sectordrift-board")
        work = tempfile.mkdtemp(prefix="sd-board-hostile-")
        server = subprocess.Popen([exe, "--db", os.path.join(work, "board.db"), "--port", "0",
                                   "--port-file", os.path.join(work, "port"), "--read-rate", "0",
                                   "--write-rate", "0", "--max-connections-per-address", "0",
                                   "--access-log", "off"], stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(os.path.join(work, "port")):
                break
            time.sleep(0.05)
        port = int(open(os.path.join(work, "port")).read())

    watcher = Watcher(port, a.slowest)
    watcher.start()
    ok = True
    try:
        for label, run in [
            ("slow", lambda: case_slow(port, a.slow, a.seconds)),
            ("idle", lambda: case_idle(port, a.idle, a.seconds)),
            ("range", lambda: case_range(port, a.repeat)),
            ("headers", lambda: case_headers(port, a.repeat)),
            ("pipeline", lambda: case_pipeline(port, a.repeat)),
        ]:
            start = time.time()
            passed, what = run()
            ok = ok and passed
            print(f"{'ok  ' if passed else 'FAIL'} {label:9s} {what} ({time.time() - start:.1f} s)")
    finally:
        watcher.running = False
        watcher.join()
        if server:
            rss = open(f"/proc/{server.pid}/status").read().split("VmRSS:")[1].split()[0]
            print(f"server resident memory after the run: {int(rss) // 1024} MiB")
            server.terminate()
            server.wait()
            shutil.rmtree(work, ignore_errors=True)
    normal = watcher.failed == 0
    print(f"{'ok  ' if normal else 'FAIL'} normal    {watcher.asked - watcher.failed} of "
          f"{watcher.asked} answered within {a.slowest} s (slowest {watcher.worst * 1000:.0f} ms)")
    return 0 if ok and normal else 1


if __name__ == "__main__":
    sys.exit(main())
