// The setup program's executable: the platform's host (main, options, the
// simulated PC) runs WinMain of the program. Nothing else lives here.
