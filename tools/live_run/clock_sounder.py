#!/usr/bin/env python3
"""A sounder on a pseudo-terminal for the main program's sounder port: it sends the echo-sounder
program's depth telegrams ("DT %.6d" in centimetres, a carriage return and a line feed) a few times a
second, each depth being the local time of day it was sent at, in seconds (modulo 10000), so that
a recorded row shows when its depth was measured. Stopping the process (SIGSTOP) silences it with
the terminal left open; SIGCONT lets it go on.
    clock_sounder.py --link PATH [--rate N]
"""
import argparse
import os
import sys
import termios
import time
import tty


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--link', required=True, help='symbolic link made to the terminal')
    parser.add_argument('--rate', type=float, default=5.0, help='telegrams a second')
    args = parser.parse_args()
    master, slave = os.openpty()
    tty.setraw(slave)  # the program's side as a raw line; held open so the line never hangs up
    name = os.ttyname(slave)
    if os.path.lexists(args.link):
        os.remove(args.link)
    os.symlink(name, args.link)
    print(name, flush=True)
    period = 1.0 / args.rate
    while True:
        now = time.time()
        t = time.localtime(now)
        seconds = (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + (now % 1.0)) % 10000
        # Like a real sounder it keeps nothing for a listener that is not there: what nobody read
        # since the last telegram goes, so that no old depth arrives later as a new one.
        termios.tcflush(slave, termios.TCIFLUSH)
        os.write(master, b'DT %06d\r\n' % (int(round(seconds * 100)) % 1000000))
        time.sleep(period - (time.time() % period))


if __name__ == '__main__':
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
