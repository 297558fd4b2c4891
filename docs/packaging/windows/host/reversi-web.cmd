@echo off
rem The web page: the server runs in this window (close it to stop), the
rem page opens in the browser.
title Reversi web page
start "" "http://127.0.0.1:8088/"
"%~dp0reversi.exe" serve --port 8088
if errorlevel 1 pause
