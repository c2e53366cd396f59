"""Runs a program test on a pseudo-terminal, for programs that read keys and
write to the screen (the console functions).

NAME.pty is the conversation, one step a line:
    expect TEXT   wait (at most 20 s) until the output so far holds TEXT
    send BYTES    type BYTES (a Python bytes literal's contents: \\x1b[A, \\x03)
    sleep SECONDS give the program time to start waiting (keys typed while
                  the terminal is not in raw mode would be echoed)
The program's output is compared with NAME.stdout after every carriage
return is dropped (the terminal turns each line feed into CR LF), and its
exit code with NAME.exit.
"""
import ast
import os
import pty
import select
import time


def _read_some(fd, out, seconds):
    ready, _, _ = select.select([fd], [], [], seconds)
    if not ready:
        return True
    try:
        data = os.read(fd, 4096)
    except OSError:
        return False  # the program has ended and closed the terminal
    if not data:
        return False
    out.extend(data)
    return True


def run(program, args, env, cwd, script):
    """The program's output (bytes), its exit code, and a failure text or None."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execve(program, [program, *args], env)
    out = bytearray()
    failure = None
    for line in script.splitlines():
        if not line.strip():
            continue
        verb, _, text = line.partition(" ")
        if verb == "send":
            os.write(fd, ast.literal_eval("b'" + text + "'"))
        elif verb == "sleep":
            time.sleep(float(text))
        elif verb == "expect":
            want = text.encode()
            deadline = time.monotonic() + 20
            while want not in out and time.monotonic() < deadline:
                if not _read_some(fd, out, 0.1):
                    break
            if want not in out:
                failure = f"never saw {text!r}"
                break
    # The rest of the output, until the program ends (its end closes the
    # terminal: the read fails) or the time is up.
    deadline = time.monotonic() + 20
    done, status = 0, 0
    while time.monotonic() < deadline:
        more = _read_some(fd, out, 0.2)
        done, status = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            for _ in range(100):  # what it wrote last
                if not _read_some(fd, out, 0.05):
                    break
            break
        if not more:
            time.sleep(0.05)  # the terminal is closed: the program is ending
    if done != pid:
        os.kill(pid, 9)
        _, status = os.waitpid(pid, 0)
        failure = failure or "the program did not end"
    os.close(fd)
    code = os.waitstatus_to_exitcode(status)
    return bytes(out).replace(b"\r", b""), code, failure
