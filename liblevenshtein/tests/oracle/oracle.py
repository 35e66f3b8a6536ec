"""The family's Levenshtein distance against python3-levenshtein's on random pairs.

Usage: oracle.py <distance program>. The program reads "s1<TAB>s2" lines and
prints the public distance and the row form's for each.
"""
import random
import subprocess
import sys

import Levenshtein

ALPHABETS = ["ab", "abcd", "abcdefghijklmnopqrstuvwxyz", "a\u00e9\u4e2d\U0001F600x", "\u0100\u0101\u0102"]


def word(rng, n, alphabet):
    return "".join(rng.choice(alphabet) for _ in range(n))


def mutate(rng, s, alphabet, edits):
    s = list(s)
    for _ in range(edits):
        op = rng.randrange(3)
        k = rng.randrange(len(s) + 1)
        if op == 0 or not s:
            s.insert(k, rng.choice(alphabet))
        elif op == 1:
            del s[min(k, len(s) - 1)]
        else:
            s[min(k, len(s) - 1)] = rng.choice(alphabet)
    return "".join(s)


def main():
    rng = random.Random(20261219)
    pairs = []
    lengths = list(range(0, 70)) + [100, 127, 128, 129, 200, 300, 1000]
    for _ in range(3000):
        alphabet = rng.choice(ALPHABETS)
        a = word(rng, rng.choice(lengths), alphabet)
        if rng.random() < 0.5:
            b = word(rng, rng.choice(lengths), alphabet)
        else:
            b = mutate(rng, a, alphabet, rng.randrange(8))
        pairs.append((a, b))
    text = "".join(f"{a}\t{b}\n" for a, b in pairs)
    out = subprocess.run([sys.argv[1]], input=text.encode(), capture_output=True, check=True).stdout.decode()
    got = out.split("\n")
    bad = 0
    for (a, b), line in zip(pairs, got):
        want = Levenshtein.distance(a, b)
        if line.split() != [str(want), str(want)]:
            bad += 1
            if bad <= 10:
                print(f"mismatch for {a!r} / {b!r}: family {line}, oracle {want}")
    if len([l for l in got if l]) != len(pairs):
        print("the program gave", len(got), "lines for", len(pairs), "pairs")
        return 1
    print(f"{len(pairs)} pairs, {bad} mismatches")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
