* Placeholder for the export command file of the corpus database (version 9).
* Replace this file with the data owner's command file, byte for byte, and rebuild.
