"""The local test peer: scripted stand-ins for the servers the client talks to."""
