#pragma once
// RENTORMN as it runs in a terminal: the production terminal, clock, pauses
// and printer destination around the data files it is given. The program
// itself passes the current directory's files; a test build of the program
// may pass the same files watched.
namespace rentora {

class FileSystem;

// Runs the program on `files` in the terminal it was started in; returns
// its exit status.
int run_program(FileSystem& files);

}  // namespace rentora
