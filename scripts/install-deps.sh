# Sourced by the top-level scripts: installs the Debian packages the build
# and the tests need, once, when any is missing.
VEL_PACKAGES="cmake ninja-build g++ ccache libgtest-dev libgmock-dev libbenchmark-dev unixodbc-dev python3 util-linux libssl-dev zlib1g-dev tzdata libsqliteodbc odbc-postgresql postgresql tmux unixodbc python3-pyodbc python3-psycopg python3-psycopg2 python3-lark acl time postgresql-server-dev-15"

# One query for all of them; a name dpkg does not know is simply not listed.
vel_installed=" $( { dpkg-query -W -f='${Package} ${Status}\n' $VEL_PACKAGES 2>/dev/null || true; } |
  awk '$(NF-1) == "ok" && $NF == "installed" { printf "%s ", $1 }')"
vel_missing=""
for p in $VEL_PACKAGES; do
  case "$vel_installed" in
    *" $p "*) ;;
    *) vel_missing="$vel_missing $p" ;;
  esac
done
if [ -n "$vel_missing" ]; then
  echo "installing:$vel_missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends $vel_missing
fi
unset vel_installed vel_missing p
