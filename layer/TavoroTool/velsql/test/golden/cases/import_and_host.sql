\i 'settings.sql'
\i 'missing.sql'
\i 'self.sql'
\! echo hello from the shell
!echo "bang: $((1+2))"
HOST echo bare host word
\host exit 3
\i 'last.sql'
\set linesize 90
