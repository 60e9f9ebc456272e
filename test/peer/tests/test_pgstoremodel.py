"""The PostgreSQL store against the plain model of test_storemodel: random DDL and DML over several
sessions, every table and view compared with the model after each step, stored values looked up by
literals as well as parameters, views' sums compared as NUMBER values."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

import pgserver  # noqa: E402
from peerlib import pgstore  # noqa: E402
from tests.test_storemodel import SESSIONS, Run, _seeds  # noqa: E402

# kinds of column whose values the PostgreSQL store does not keep as the server does yet: a TIMESTAMP
# WITH TIME ZONE loses its offset; an interval past its leading precision, or rounded past it, is kept;
# a TIME parameter given as its text is refused as no date
LEFT_OUT = ('zoned', 'day to second', 'year to month', 'seconds', 'time')

gServer = None
gTmp = None
gDsn = None


def setUpModule():
    global gServer, gTmp, gDsn
    gTmp = tempfile.mkdtemp(prefix='velpgstoremodel-')
    gServer = pgserver.PrivatePostgres(gTmp, 'velmodeladm', 'model-heron-58', '6247')
    try:
        gServer.start()
    except pgserver.Absent as sErr:
        raise unittest.SkipTest(str(sErr))
    gDsn = gServer.make_store('velmodelkeeper', 'velmodelstore')


def tearDownModule():
    if gServer is not None:
        gServer.stop()
    if gTmp is not None:
        shutil.rmtree(gTmp, ignore_errors=True)


class PgStoreModelTest(unittest.TestCase):
    def emptied(self):
        """The store with no table or view of an earlier seed's (PostgreSQL's own connection)."""
        with pgstore.psycopg.connect(gDsn, autocommit=True) as sConn, sConn.cursor() as sCursor:
            sCursor.execute("SELECT relname, relkind FROM pg_class WHERE relnamespace = 'vel_user'::regnamespace "
                            "AND relkind IN ('r', 'v') AND relname <> 'dual'")
            for sName, sKind in sCursor.fetchall():
                sCursor.execute('DROP %s IF EXISTS vel_user."%s" CASCADE' % (
                    'TABLE' if sKind == 'r' else 'VIEW', sName.replace('"', '""')))

    def test_the_store_keeps_what_the_model_keeps(self):
        sSteps = int(os.environ.get('VEL_MODEL_STEPS', '400' if os.environ.get('VEL_FULL_SWEEPS') else '60'))
        for sSeed in _seeds():
            with self.subTest(seed=sSeed):
                sStore = pgstore.PostgresStore(gDsn, None, 0.5)
                sStore.install()
                self.emptied()
                sSessions = [sStore.openSession('U1') for _ in range(SESSIONS)]
                try:
                    Run(sSeed, sSteps, self, aLeftOut=LEFT_OUT).steps(sSessions)
                finally:
                    for sSession in sSessions:
                        sSession.close()
                    sStore.close()


if __name__ == '__main__':
    unittest.main()
