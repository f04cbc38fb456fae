#!/usr/bin/env python3
"""Runs the local test peer: python3 tools/testpeer/peer.py --help"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from testpeer.peer import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
