"""Server side of the session protocol and a location-service stub, for tests."""
