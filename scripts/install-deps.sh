#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run the demo.
# Run as root (or through sudo). Safe to run again: a provisioned machine makes it a no-op.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
    cmake ninja-build g++ pkg-config curl clang-format \
    qt6-base-dev qt6-multimedia-dev qtkeychain-qt6-dev \
    libcurl4-openssl-dev libpcre2-dev nlohmann-json3-dev zlib1g-dev libminizip-dev \
    libcpp-httplib-dev libssl-dev libgtest-dev \
    xvfb xauth fonts-noto-cjk \
    dbus-daemon dbus-bin libsecret-1-0 gnome-keyring
