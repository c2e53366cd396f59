#!/usr/bin/env python3
"""Runs one program test and compares its output and exit code."""
import argparse
import os
import shutil
import subprocess
import sys


def read(path, default=None, binary=False):
    if not os.path.exists(path):
        return default
    with open(path, "rb" if binary else "r") as f:
        return f.read()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--expect", required=True, help="path prefix of the expectation files")
    ap.add_argument("--workdir", required=True)
    ap.add_argument("--bindir", default="", help="the build's bin directory (drivers, cmd.exe)")
    a = ap.parse_args()

    shutil.rmtree(a.workdir, ignore_errors=True)
    os.makedirs(a.workdir)
    env = {}
    env_text = read(a.expect + ".env")
    if env_text is not None:
        for line in env_text.splitlines():
            if line.strip():
                key, _, value = line.partition("=")
                env[key] = value.replace("@WORKDIR@", a.workdir).replace("@BINDIR@", a.bindir)
    args_text = read(a.expect + ".args")
    args = [l.replace("@WORKDIR@", a.workdir).replace("@BINDIR@", a.bindir) for l in args_text.splitlines()] if args_text else []
    stdin_data = read(a.expect + ".stdin", b"", binary=True)

    pty_script = read(a.expect + ".pty")
    if pty_script is not None:
        import pty_driver
        out, code, failure = pty_driver.run(a.program, args, env, a.workdir, pty_script)
        want_out = read(a.expect + ".stdout", b"", binary=True)
        want_exit = int((read(a.expect + ".exit", "0") or "0").strip())
        if failure or out != want_out or code != want_exit:
            print(f"{failure or ''}\nexit code {code}, expected {want_exit}\n--- expected\n{want_out!r}\n--- got\n{out!r}")
            return 1
        print("1 passed, 0 failed")
        return 0

    proc = subprocess.run([a.program, *args], env=env, cwd=a.workdir, input=stdin_data,
                          capture_output=True, timeout=120)
    want_out = read(a.expect + ".stdout", b"", binary=True)
    want_err = read(a.expect + ".stderr", b"", binary=True)
    want_exit = int((read(a.expect + ".exit", "0") or "0").strip())
    ok = True
    if proc.returncode != want_exit:
        print(f"exit code {proc.returncode}, expected {want_exit}")
        ok = False
    for label, got, want in (("stdout", proc.stdout, want_out), ("stderr", proc.stderr, want_err)):
        if got != want:
            print(f"{label} differs.\n--- expected\n{want!r}\n--- got\n{got!r}")
            ok = False
    if ok:
        print("1 passed, 0 failed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
