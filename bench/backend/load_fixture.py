#!/usr/bin/env python3
"""Fixtures for the backend load run (bench/backend/load.sh), loopback only.

  friends FILE N          Facebook friendships among N players, for --friends
  seed PORT SALT N FILE [uploads]
                          N new players through the game's ranking request;
                          writes one signed ranking request per player to FILE
                          (every one a score upload with a game log when
                          "uploads" is given, else every tenth)
  hold PORT N             opens N idle connections and keeps them until killed
"""
import hashlib
import http.client
import json
import random
import resource
import signal
import socket
import sys
import threading
import time
import urllib.parse

STAGES = list(range(1, 31))


def fb_id(player):
    return "fb%d" % player if player % 3 == 0 else ""


def signed_path(salt, user_id, emblems, money, stages, log, player):
    # The game's own layout: values in this order, the key over them as written.
    score = "".join("%d,%d;" % (station, count) for station, count in stages if count > 0)
    path = "/qor_api/ranking.php?emblem=%d&coin=%d&userID=%s&score=%s" % (emblems, money, user_id, score)
    log_text = ""
    if log:
        log_text = "%d,%d,%d,%d,%d,%d" % log
        path += "&log=" + log_text
    key = hashlib.md5(("%d%d%s%s%s%s" % (emblems, money, user_id, score, log_text, salt)).encode()).hexdigest()
    path += "&key=" + key
    name = urllib.parse.quote("player %d" % player, safe="-._~")
    if fb_id(player):
        path += "&accessToken=token&fbID=%s&name=%s" % (fb_id(player), name)
    else:
        path += "&name=" + name
    return path


def player_values(random_source):
    stages = [(station, random_source.randint(0, 3)) for station in STAGES]
    return sum(count for _, count in stages), random_source.randint(0, 100000), stages


def write_friends(path, players):
    with open(path, "w") as out:
        for player in range(3, players - 30, 3):
            out.write("%s %s\n" % (fb_id(player), fb_id(player + 30)))


def seed(port, salt, players, path, uploads=False):
    lines = [None] * players
    failures = []

    def work(first, step):
        connection = http.client.HTTPConnection("127.0.0.1", port)
        random_source = random.Random(first)
        for player in range(first, players, step):
            emblems, money, stages = player_values(random_source)
            connection.request("GET", signed_path(salt, "0", emblems, money, stages, None, player + 1))
            reply = connection.getresponse().read()
            try:
                user_id = json.loads(reply)["userID"]
            except (ValueError, KeyError):
                failures.append(reply[:80])
                continue
            # What this player sends later: a fetch, and every tenth time an upload.
            log = (STAGES[0], 2, 30, 85, 70, 120) if uploads or player % 10 == 0 else None
            lines[player] = signed_path(salt, user_id, emblems, money, stages, log, player + 1)
        connection.close()

    workers = [threading.Thread(target=work, args=(first, 8)) for first in range(8)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    if failures:
        sys.exit("seeding failed %d times, first reply: %r" % (len(failures), failures[0]))
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def hold(port, count):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    held = []
    for _ in range(count):
        held.append(socket.create_connection(("127.0.0.1", port)))
    print("holding %d" % len(held), flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    while True:
        time.sleep(1)


def main(arguments):
    if arguments[:1] == ["friends"] and len(arguments) == 3:
        write_friends(arguments[1], int(arguments[2]))
    elif arguments[:1] == ["seed"] and len(arguments) in (5, 6) and arguments[5:] in ([], ["uploads"]):
        seed(int(arguments[1]), arguments[2], int(arguments[3]), arguments[4], arguments[5:] == ["uploads"])
    elif arguments[:1] == ["hold"] and len(arguments) == 3:
        hold(int(arguments[1]), int(arguments[2]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
