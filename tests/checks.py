"""The checks of the end-to-end scripts: each one counted, each failure
printed with its label and, for bytes, both sides in hex; the closing line
is 'N passed, N failed', and the exit code says whether any failed."""
import sys


def hexdump(data):
    return " ".join(f"{b:02x}" for b in data)


class Checks:
    def __init__(self):
        self.checked = 0
        self.failures = 0

    def __call__(self, label, ok, detail=b""):
        self.checked += 1
        if not ok:
            self.failures += 1
            print(f"FAIL: {label}")
            if detail:
                print(detail)

    def finish(self):
        print(f"{self.checked - self.failures} passed, {self.failures} failed")
        sys.exit(1 if self.failures else 0)
