"""The PostgreSQL store against the plain model of test_storemodel: random DDL and DML over several
sessions, every table and view compared with the model after each step, stored values looked up by
literals as well as parameters, views' sums compared as NUMBER values."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

from peerlib import pgstore  # noqa: E402
from tests.test_pgstorerules import PrivateStore, emptyStore  # noqa: E402
from tests.test_storemodel import sweep  # noqa: E402

# kinds of column whose values the PostgreSQL store does not keep as the server does yet: a TIMESTAMP
# WITH TIME ZONE loses its offset; an interval past its leading precision, or rounded past it, is kept;
# a TIME parameter given as its text is refused as no date
LEFT_OUT = ('zoned', 'day to second', 'year to month', 'seconds', 'time')

gStore = None
gDsn = None


def setUpModule():
    global gStore, gDsn
    gStore = PrivateStore('velpgstoremodel-', 'velmodeladm', 'model-heron-58', '6247', 'velmodelkeeper',
                          'velmodelstore')
    gDsn = gStore.mDsn


def tearDownModule():
    if gStore is not None:
        gStore.stop()


class PgStoreModelTest(unittest.TestCase):
    def test_the_store_keeps_what_the_model_keeps(self):
        def openStore():
            sStore = pgstore.PostgresStore(gDsn, None, 0.5)
            sStore.install()
            emptyStore(gDsn)
            return sStore
        sweep(self, openStore, lambda aStore: aStore.openSession('U1'), aLeftOut=LEFT_OUT)


if __name__ == '__main__':
    unittest.main()
