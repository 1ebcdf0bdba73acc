#!/usr/bin/env bash
# Runs a test program against a private Xvfb: run_with_xvfb.sh [Xvfb args --] PROGRAM [ARGS...]
set -euo pipefail
. "$(dirname "$0")/../e2e/xvfb_session.sh"
xvfb_args=()
if [[ " $* " == *" -- "* ]]; then
    while [ "$1" != "--" ]; do xvfb_args+=("$1"); shift; done
    shift
fi
start_xvfb "${xvfb_args[@]}"
"$@"
