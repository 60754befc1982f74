# Sourced by the installer tests under Wine. Expects `root` (the repository), `test_name`
# and `tool` (process_tool.exe); gives the test a prefix of its own (work, fail and the
# clean-up of tests/support/private_wine_prefix.sh) and these verbs and names:
#   stripped PROGRAM NAME             a stripped copy $work/NAME of PROGRAM (the debug
#                                     build's program packs slowly); prints its path
#   build_installer VERSION PROGRAM   makes $work/tovima-VERSION-setup.exe around PROGRAM
#   build_update_pair PROGRAM         sets $program to a stripped copy of PROGRAM and $older
#                                     to the release before (the same with a few bytes
#                                     appended, which Windows loads all the same, so that a
#                                     test sees which of the two is installed), and makes
#                                     the installers 1.0.0 around $older and 1.0.1 around
#                                     $program
#   run_installer VERSION SWITCH...   runs that installer and waits for it
#   uninstall                         runs the uninstaller silently and waits for it to finish
#   running WINDOWS_PATH              how many processes run that program file
#   launcher_runs_from WINDOWS_PATH   the launcher's single-instance window belongs to a
#                                     process of that program file
#   no_launcher                       no launcher's single-instance window exists
#   wait_for SECONDS COMMAND...       retries COMMAND until it succeeds, for up to SECONDS
#                                     (tests/support/private_wine_prefix.sh's)
#   start_program WINDOWS_PATH        starts a program in the background; its shell job is $!
#   start_launcher                    starts the installed launcher as a shell job of its own,
#                                     $launcher, and waits until its window exists
#   launcher_started_again WHAT       the launcher of job $launcher ended through its own
#                                     exit, and exactly one launcher runs from the install
#                                     folder again; WHAT names the case in a failure
#   ended_by_own_exit JOB WHAT        the launcher of the shell job JOB ends within ten
#                                     seconds with exit code 0, its own exit (not ended by
#                                     force); WHAT names the case in a failure
#   windows_path UNIX_PATH            the path as Windows programs under Wine name it
#                                     (tests/support/private_wine_prefix.sh's)
#   install_dir (the Unix path), installed_program (the Windows path), staged_name (the
#   name in the install folder under which the installer unpacks the new program until it
#   moves it over the old one), user, and switches (the ones the updater passes to the
#   installer)
source "$root/tests/support/private_wine_prefix.sh"

user=$(whoami)
install_dir="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Tovima"
installed_program="C:\\users\\$user\\AppData\\Local\\Programs\\Tovima\\tovima.exe"
staged_name=tovima.exe.new
switches=(/VERYSILENT /SUPPRESSMSGBOXES /NORESTART)

stripped() {
  x86_64-w64-mingw32-strip -o "$work/$2" "$1" || fail "could not strip $1"
  echo "$work/$2"
}

build_installer() {
  makensis -V1 "-DVERSION=$1" "-DEXE=$2" "-DOUTFILE=$work/tovima-$1-setup.exe" \
    "$root/installer/tovima.nsi" >/dev/null || fail "makensis failed for $1"
}

build_update_pair() {
  program=$(stripped "$1" tovima.exe)
  older="$work/older.exe"
  cp "$program" "$older"
  printf 'the release before' >>"$older"
  build_installer 1.0.0 "$older"
  build_installer 1.0.1 "$program"
}

run_installer() {
  local version=$1; shift
  timeout 120 "$root/scripts/wine-run" "$work/tovima-$version-setup.exe" "$@" </dev/null >/dev/null 2>&1
}

uninstall_finished() { [ ! -e "$install_dir/uninstall.exe" ] && [ ! -e "$install_dir/tovima.exe" ]; }
uninstall() {
  # The uninstaller runs a copy of itself from the temporary folder and returns at once.
  timeout 60 "$root/scripts/wine-run" "$install_dir/uninstall.exe" /S </dev/null >/dev/null 2>&1 ||
    fail "the uninstaller failed"
  wait_for 60 uninstall_finished || fail "the uninstaller did not finish"
}

tool() { timeout 60 "$root/scripts/wine-run" "$tool" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
running() { tool count "$1"; }
launcher_runs_from() { [ "$(tool launcher)" = "$1" ]; }
no_launcher() { [ -z "$(tool launcher)" ]; }

start_program() {
  timeout 280 "$root/scripts/wine-run" "$1" </dev/null >/dev/null 2>&1 &
}

ended_by_own_exit() {
  local job=$1 status=0
  ended() { ! kill -0 "$job" 2>/dev/null; }
  wait_for 10 ended || fail "$2: the launcher that ran before the install still runs"
  wait "$job" || status=$?
  [ "$status" = 0 ] || fail "$2: the launcher did not end through its own exit (exit code $status)"
}

start_launcher() {
  start_program "$installed_program"
  launcher=$!
  wait_for 60 launcher_runs_from "$installed_program" || fail "the installed launcher did not start"
}

launcher_started_again() {
  ended_by_own_exit "$launcher" "$1"
  wait_for 30 launcher_runs_from "$installed_program" || fail "$1: no launcher runs after the install"
  [ "$(running "$installed_program")" = 1 ] || fail "$1: not exactly one launcher runs after the install"
}
