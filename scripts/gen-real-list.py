#!/usr/bin/env python3
"""Writes a link file of the shape of a real public list of search shortcuts: 10,892 engines in
9 categories, the largest of 2,448, about 1 MB, each line NAME !TRIGGER|||TEMPLATE---DOMAIN with
Windows line ends. One category, "Regional", has its 600 engines on 600 hosts of their own; the
others share a pool of 97. Every host is a loopback address (127.0.x.y), so that nothing the file
names can reach beyond this machine, whatever reads it. The same file at every run.

  scripts/gen-real-list.py OUT
"""
import random
import sys

CATEGORIES = [  # name, engines
    ("Search", 2448), ("Shopping", 2100), ("Programming", 1900), ("Reference", 1500),
    ("Media", 1200), ("News", 900), ("Regional", 600), ("Academic", 144), ("Social", 100),
]
SYLLABLES = ["da", "ke", "lo", "mi", "nor", "pa", "qui", "ra", "sen", "ta", "ul", "vo", "wex",
             "zy", "bri", "co", "fen", "gal", "hu", "jor"]
REGIONAL_HOSTS = ["127.0.%d.%d" % (2 + n // 250, 1 + n % 250) for n in range(600)]
SHARED_HOSTS = ["127.0.9.%d" % n for n in range(1, 98)]


def word(rng, parts):
    return "".join(rng.choice(SYLLABLES) for _ in range(parts))


def main():
    rng = random.Random(10892)
    seen = set()
    lines = []
    for category, count in CATEGORIES:
        lines.append(category)
        for n in range(count):
            while True:
                name = word(rng, 2).capitalize() + " " + word(rng, rng.randint(1, 3)).capitalize()
                trigger = word(rng, rng.randint(2, 4))[:12]
                if trigger not in seen and name not in seen:
                    break
            seen.update((trigger, name))
            host = REGIONAL_HOSTS[n] if category == "Regional" else rng.choice(SHARED_HOSTS)
            domain = word(rng, rng.randint(2, 4)) + rng.choice([".com", ".org", ".net", ".io"])
            path = "/" + word(rng, rng.randint(1, 3))
            template = "https://%s%s/search?q=|1|&lang=en&src=%s" % (host, path, trigger)
            lines.append("%s !%s|||%s---%s" % (name, trigger, template, domain))
        lines.append("")
    with open(sys.argv[1], "wb") as out:
        out.write("\r\n".join(lines).encode("ascii") + b"\r\n")


if __name__ == "__main__":
    main()
