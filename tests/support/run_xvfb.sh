#!/usr/bin/env bash
# Runs one test inside its own virtual X server.
exec xvfb-run -a -s "-screen 0 1920x1200x24" "$@"
