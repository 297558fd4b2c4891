@echo off
rem The web page: the server runs in this window (close it to stop); the
rem page opens in the browser once the server listens.
title Reversi web page
"%~dp0reversi.exe" serve --port 8088 --open
if errorlevel 1 pause
