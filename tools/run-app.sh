#!/usr/bin/env bash
# Installs what is missing, builds and starts the stand-alone application.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing
build_targets -DBUILD_TESTING=OFF
exec "$build/kzta_core_artefacts/Release/Standalone/VEXLOR"
