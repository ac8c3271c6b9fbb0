# What `cmake --install` and the .deb put below the prefix (sourced by the install tests).
APP_ID=org.quintara.analyzer
expected_files() {
  local size
  printf '%s\n' bin/quintara bin/quintara-history bin/quintara-snap \
    "share/applications/$APP_ID.desktop" "share/metainfo/$APP_ID.metainfo.xml" \
    share/man/man1/quintara.1.gz share/man/man1/quintara-history.1.gz share/man/man1/quintara-snap.1.gz \
    share/doc/quintara/copyright share/doc/quintara/changelog.gz \
    share/bash-completion/completions/quintara-history
  for size in 32 64 128 256; do echo "share/icons/hicolor/${size}x$size/apps/$APP_ID.png"; done
}
