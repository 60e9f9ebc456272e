select nonsense
from nowhere;
