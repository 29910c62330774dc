#!/usr/bin/env python3
"""A sounder on a pseudo-terminal for the main program's sounder port: it sends the echo-sounder
program's depth telegrams ("DT %.6d" in centimetres, a carriage return and a line feed) a few times a
second, each depth being the local time of day it was sent at, in seconds (modulo 10000), so that
a recorded row shows when its depth was measured. Stopping the process (SIGSTOP) silences it with
the terminal left open; SIGCONT lets it go on. SIGUSR2 unplugs it: the terminal closes (the reader
sees the line hang up) and a new one appears behind the same link --down seconds later.
    clock_sounder.py --link PATH [--rate N] [--down S]
"""
import argparse
import os
import signal
import sys
import termios
import time
import tty


def plug(link):
    """A new terminal behind the link: (master, slave)."""
    master, slave = os.openpty()
    tty.setraw(slave)  # the program's side as a raw line; held open so the line never hangs up
    name = os.ttyname(slave)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(name, link)
    print(name, flush=True)
    return master, slave


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--link', required=True, help='symbolic link made to the terminal')
    parser.add_argument('--rate', type=float, default=5.0, help='telegrams a second')
    parser.add_argument('--down', type=float, default=10.0, help='seconds unplugged after SIGUSR2')
    args = parser.parse_args()
    unplug = []
    signal.signal(signal.SIGUSR2, lambda *_: unplug.append(True))
    master, slave = plug(args.link)
    period = 1.0 / args.rate
    while True:
        if unplug:
            unplug.clear()
            os.close(slave)
            os.close(master)
            print('unplugged', file=sys.stderr, flush=True)
            time.sleep(args.down)
            master, slave = plug(args.link)
        now = time.time()
        t = time.localtime(now)
        seconds = (t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + (now % 1.0)) % 10000
        # Like a real sounder it keeps nothing for a listener that is not there: what nobody read
        # since the last telegram goes, so that no old depth arrives later as a new one.
        termios.tcflush(slave, termios.TCIFLUSH)
        os.write(master, b'DT %06d\r\n' % (int(round(seconds * 100)) % 1000000))
        time.sleep(max(0.0, period - (time.time() % period)))


if __name__ == '__main__':
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
