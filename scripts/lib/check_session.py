#!/usr/bin/env python3
"""Checks the two files of a recorded session line by line, with the shapes the Linux end-to-end
test (tests/tst_e2e.cpp) checks: Windows-1251, CR LF after every line, the log's date line and two
heading lines, then one "HH:MM:SS   -   VALUE" line a sample; the data file three lines a sample
(date, time, value), as many samples as the log.

    check_session.py BASE VALUE DATE...

BASE is the session's path without ".txt"/".grf"; DATE one or more texts the date may be (today,
and tomorrow for a run over midnight). Prints one line; exits 1 on the first difference.
"""
import re
import sys


def read_cp1251(path):
    with open(path, "rb") as f:
        data = f.read()
    crlf = data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n")
    lines = data.decode("cp1251").split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines, crlf


def check(base, value, dates):
    sample = re.compile(r"^\d\d:\d\d:\d\d   -   %s$" % re.escape(value))
    time_text = re.compile(r"^\d\d:\d\d:\d\d$")

    log, crlf = read_cp1251(base + ".txt")
    if not crlf:
        return "the log's lines do not all end in CR LF"
    if len(log) < 5:
        return "the log has %d lines, fewer than a date, two headings and two samples" % len(log)
    if log[0] not in ["----- %s -----" % d for d in dates]:
        return "the log's date line is %r, not today's date (%s)" % (log[0], " or ".join(dates))
    if log[1] != "  Час          Темп" or log[2] != " виміру         C":
        return "the log's headings are %r, %r" % (log[1], log[2])
    samples = log[3:]
    for line in samples:
        if not sample.match(line):
            return "a log line %r is not a sample of %s" % (line, value)

    data, crlf = read_cp1251(base + ".grf")
    if not crlf:
        return "the data file's lines do not all end in CR LF"
    if len(data) != 3 * len(samples):
        return "the data file has %d lines for the log's %d samples" % (len(data), len(samples))
    for i in range(0, len(data), 3):
        if data[i] not in dates:
            return "data line %d is %r, not today's date" % (i + 1, data[i])
        if not time_text.match(data[i + 1]):
            return "data line %d is %r, not a time" % (i + 2, data[i + 1])
        if data[i + 2] != value:
            return "data line %d is %r, not %s" % (i + 3, data[i + 2], value)
        if data[i + 1] != samples[i // 3][:8]:
            return "sample %d is at %s in the data file, %s in the log" % (
                i // 3 + 1, data[i + 1], samples[i // 3][:8])
    return None


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    base, value, dates = sys.argv[1], sys.argv[2], sys.argv[3:]
    try:
        problem = check(base, value, dates)
    except (OSError, UnicodeDecodeError) as error:
        problem = str(error)
    if problem:
        print("session files differ: " + problem)
        return 1
    samples = len(read_cp1251(base + ".txt")[0]) - 3
    print("session files as on Linux: %d samples of %s, dated %s" % (
        samples, value, read_cp1251(base + ".grf")[0][0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
