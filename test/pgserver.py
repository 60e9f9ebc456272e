"""A throw-away PostgreSQL cluster for tests: initdb into a private
directory, a server that listens only on a UNIX socket there, and psql
against it (the cluster itself is test/peer/pgcluster.py's, as the demo's).

    server = PrivatePostgres(tmp, user, password)
    server.start()            raises Absent when the programs are missing
    server.psql(sql)          standard output of one psql batch
    server.make_store()       a store role and database, as the demo's; their
                              libpq connection string
    server.stop()
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'peer'))
from pgcluster import Absent, Cluster, as_server_user, server_program  # noqa: E402,F401


class PrivatePostgres:
    """A cluster under tmp/pg whose superuser is user; the port only names the socket, which lives in
    that directory, so clusters of parallel tests never meet."""

    def __init__(self, tmp, user, password, port='5432'):
        self.tmp = tmp
        self.user = user
        self.password = password
        self.port = port
        self.cluster = Cluster(os.path.join(tmp, 'pg'), port, durable=False)
        self.dir = self.cluster.dir
        self.data = self.cluster.data
        self.started = False

    def start(self):
        server_program('initdb')
        os.mkdir(self.dir)
        if os.geteuid() == 0:
            # the server's user passes through tmp to its own folder
            os.chmod(self.tmp, 0o755)
        self.passfile = self.cluster.write_passfile(self.user, self.user, self.password)
        self.cluster.initdb(self.user, self.password, 'local all all scram-sha-256\n')
        self.cluster.start()
        self.started = True

    def stop(self):
        if self.started:
            self.cluster.stop('immediate')
            self.started = False

    def psql(self, sql, database='postgres'):
        """Runs sql as one batch that stops at the first error; returns its
        unaligned, tab-separated output."""
        return self.cluster.psql(sql, self.user, self.passfile, database)

    def make_store(self, role='velstore', database='velstore', install=True):
        """An unprivileged role and a database of its own, made (with the store's objects unless install
        is False) as the demo makes its store's; returns the libpq connection string that logs in as it
        (its password in a 0600 file in the cluster's folder)."""
        return self.cluster.make_store(self.user, self.passfile, role, database, install)
